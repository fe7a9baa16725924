/*
 * Finds the dialog of the process named by GLIMSO_EDITOR_PID, checks its title, question and
 * buttons, then presses one button. findInApp picks that process from the desktop's children and
 * hands its tree to find, a depth-first search. Both return an owned Element, or null when nothing
 * matches, and the test polls until the dialog turns up.
 */
#include "platform/x11_test_support.h"

#include <gtest/gtest.h>

#include <QString>
#include <atspi/atspi.h>
#include <functional>
#include <memory>

using namespace glimso::x11test;

// The question an editor with unsaved marks asks when closed, read and answered as a
// screen reader user would: through the accessibility bus. unsaved_changes.x11.sh opens
// the editor, marks it and closes it.
namespace {

struct Unref {
    void operator()(gpointer p) const
    {
        if (p) g_object_unref(p);
    }
};
using Element = std::unique_ptr<AtspiAccessible, Unref>;

// Takes ownership of the string: it is copied before being freed, and null becomes an empty
// QString.
QString text(gchar* owned)
{
    const QString s = QString::fromUtf8(owned ? owned : "");
    g_free(owned);
    return s;
}

QString nameOf(AtspiAccessible* e) { return text(atspi_accessible_get_name(e, nullptr)); }

// The match comes before the depth check, so an element at depth 41 is still tested but its
// children are not visited.
Element find(AtspiAccessible* root, const std::function<bool(AtspiAccessible*)>& match, int depth = 0)
{
    // root is only borrowed, so the result needs its own reference; otherwise two Elements would
    // release the same one.
    if (match(root)) return Element(static_cast<AtspiAccessible*>(g_object_ref(root)));
    if (depth > 40) return nullptr;
    const int children = atspi_accessible_get_child_count(root, nullptr);
    for (int i = 0; i < children; ++i) {
        Element child(atspi_accessible_get_child_at_index(root, i, nullptr));
        // A child can vanish between the count and this fetch.
        if (!child) continue;
        if (Element found = find(child.get(), match, depth + 1)) return found;
    }
    return nullptr;
}

Element findInApp(guint pid, const std::function<bool(AtspiAccessible*)>& match)
{
    Element desktop(atspi_get_desktop(0));
    const int apps = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (int i = 0; i < apps; ++i) {
        Element app(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
        if (!app || atspi_accessible_get_process_id(app.get(), nullptr) != pid) continue;
        // With caching off, each poll reads the application's current tree instead of remembered
        // names and children.
        atspi_accessible_set_cache_mask(app.get(), ATSPI_CACHE_NONE);
        if (Element found = find(app.get(), match)) return found;
    }
    return nullptr;
}

} // namespace

// GLIMSO_UNSAVED_ANSWER names the button to press.
TEST(UnsavedChangesX11, TheQuestionNamesTheFileAndOffersSaveDontSaveAndCancel)
{
    if (qEnvironmentVariableIsEmpty("GLIMSO_EDITOR_PID")) GTEST_SKIP() << "run through unsaved_changes.x11.sh";
    ASSERT_GE(atspi_init(), 0);
    const guint pid = qEnvironmentVariable("GLIMSO_EDITOR_PID").toUInt();
    const QString question = QStringLiteral("Save changes to shot.png?");
    Element dialog;
    ASSERT_TRUE(waitUntil([&] {
        // Assigning to the outer variable keeps the found dialog alive for the checks after the
        // wait.
        dialog = findInApp(pid, [&](AtspiAccessible* e) {
            const AtspiRole role = atspi_accessible_get_role(e, nullptr);
            return (role == ATSPI_ROLE_DIALOG || role == ATSPI_ROLE_ALERT) && nameOf(e) == "Unsaved Changes";
        });
        return bool(dialog);
    }, 20)) << "no \"Unsaved Changes\" question";
    EXPECT_TRUE(find(dialog.get(), [&](AtspiAccessible* e) { return nameOf(e) == question; }))
        << "the question names the file";
    const auto button = [&](const QString& name) {
        return find(dialog.get(), [&](AtspiAccessible* e) {
            return atspi_accessible_get_role(e, nullptr) == ATSPI_ROLE_PUSH_BUTTON && nameOf(e) == name;
        });
    };
    for (const char* name : {"Save", "Don't Save", "Cancel"}) EXPECT_TRUE(button(name)) << name;
    Element chosen = button(qEnvironmentVariable("GLIMSO_UNSAVED_ANSWER"));
    ASSERT_TRUE(chosen);
    // This returns a new reference, released by hand below because Unref handles only Elements
    // here.
    AtspiAction* action = atspi_accessible_get_action_iface(chosen.get());
    ASSERT_TRUE(action);
    EXPECT_TRUE(atspi_action_do_action(action, 0, nullptr));
    g_object_unref(action);
}
