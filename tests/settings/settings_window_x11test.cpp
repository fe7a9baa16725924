/*
 * Drives a running application from outside and checks three things against each other: the
 * accessibility tree, the INI file and the command line. The fixture takes process id, file and
 * folder paths from environment variables, finds the window once and keeps it as the root from
 * which controls are searched. Input goes in as accessibility actions or as xdotool pointer and
 * key events, and results are polled with waitUntil, since they arrive from another process. The
 * tests share that one application and its settings file, so each relies on the values it finds
 * there at its start.
 */
#include "platform/x11_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QSettings>
#include <atspi/atspi.h>
#include <functional>
#include <memory>
#include <optional>

using namespace glimso::x11test;

// The settings window of a real resident Glimso, read as a screen reader reads it: through
// the accessibility bus. settings_window.x11.sh starts Glimso and opens the window.
namespace {

struct Unref {
    void operator()(gpointer p) const
    {
        if (p) g_object_unref(p);
    }
};
using Element = std::unique_ptr<AtspiAccessible, Unref>;

// Takes ownership of the string and frees it once copied. A null, which a failed call gives, reads
// as an empty string.
QString text(gchar* owned)
{
    const QString s = QString::fromUtf8(owned ? owned : "");
    g_free(owned);
    return s;
}

QString nameOf(AtspiAccessible* e) { return text(atspi_accessible_get_name(e, nullptr)); }
// What a screen reader says for a control: its name, else its description (a tooltip);
// a combo box on Linux is named by its current choice and labelled by its row's label.
bool saysAs(AtspiAccessible* e, const QString& label)
{
    return nameOf(e) == label || text(atspi_accessible_get_description(e, nullptr)) == label;
}

// The first element under `root` (depth first, root included) that `match` accepts.
Element find(AtspiAccessible* root, const std::function<bool(AtspiAccessible*)>& match, int depth = 0)
{
    // The caller keeps its own reference to `root`, so the result needs another one; both are then
    // released independently.
    if (match(root)) return Element(static_cast<AtspiAccessible*>(g_object_ref(root)));
    // Bounds the recursion: an element at depth 41 is still matched, but its children are not
    // visited.
    if (depth > 40) return nullptr;
    const int children = atspi_accessible_get_child_count(root, nullptr);
    for (int i = 0; i < children; ++i) {
        Element child(atspi_accessible_get_child_at_index(root, i, nullptr));
        if (!child) continue;
        if (Element found = find(child.get(), match, depth + 1)) return found;
    }
    return nullptr;
}

bool hasState(AtspiAccessible* e, AtspiStateType state)
{
    // Without this, a state cached by an earlier read could come back, and a poll would not see
    // the change it waits for.
    atspi_accessible_clear_cache(e);
    std::unique_ptr<AtspiStateSet, Unref> states(atspi_accessible_get_state_set(e));
    // If no state set comes back, the state counts as absent.
    return states && atspi_state_set_contains(states.get(), state);
}

struct SettingsWindowX11 : testing::Test {
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("GLIMSO_SETTINGS_PID"))
            GTEST_SKIP() << "run through settings_window.x11.sh";
        // The call returns 0 the first time and 1 when already initialized, as happens when
        // several tests run in one process, so both must pass.
        ASSERT_EQ(atspi_init() >= 0, true);
        pid = qEnvironmentVariable("GLIMSO_SETTINGS_PID").toUInt();
        settingsFile = qEnvironmentVariable("GLIMSO_SETTINGS_FILE");
        // The window may not be on the bus yet, so the search repeats; the assignment inside the
        // condition keeps the element that ended the wait.
        ASSERT_TRUE(waitUntil([&] { return bool(window = findWindow()); }, 20)) << "no settings window";
    }

    Element findWindow()
    {
        Element desktop(atspi_get_desktop(0));
        const int apps = atspi_accessible_get_child_count(desktop.get(), nullptr);
        for (int i = 0; i < apps; ++i) {
            Element app(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
            // The process id picks the application, so another one with a window of the same title
            // is passed over.
            if (!app || atspi_accessible_get_process_id(app.get(), nullptr) != pid) continue;
            // Switches caching off for this application before its windows are read, because its
            // controls change while the tests hold on to them.
            atspi_accessible_set_cache_mask(app.get(), ATSPI_CACHE_NONE);
            const int windows = atspi_accessible_get_child_count(app.get(), nullptr);
            for (int w = 0; w < windows; ++w) {
                Element candidate(atspi_accessible_get_child_at_index(app.get(), w, nullptr));
                if (candidate && nameOf(candidate.get()) == "Glimso Settings") return candidate;
            }
        }
        return nullptr;
    }

    // Exact name, labels excluded: a row's label can carry the same text as its control and come
    // earlier in the tree.
    Element control(const QString& name)
    {
        return find(window.get(), [&](AtspiAccessible* e) {
            return nameOf(e) == name && atspi_accessible_get_role(e, nullptr) != ATSPI_ROLE_LABEL;
        });
    }

    // A fresh QSettings for each call picks up what the other process has written meanwhile. A key
    // that is not in the file gives an invalid QVariant, which is different from a stored empty
    // value.
    QVariant stored(const QString& key) const { return QSettings(settingsFile, QSettings::IniFormat).value(key); }

    // `glimso ARGS…` with the session's own settings and runtime folders.
    int glimso(const QStringList& args)
    {
        // The changed environment applies to the child alone; this process keeps its own
        // XDG_CONFIG_HOME. The call blocks for up to 30 seconds.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", qEnvironmentVariable("GLIMSO_TEST_CONFIG_HOME"));
        process.setProcessEnvironment(env);
        process.start(qEnvironmentVariable("GLIMSO_BIN"), args);
        process.waitForFinished(30000);
        return process.exitCode();
    }

    guint pid = 0;
    QString settingsFile;
    Element window;
};

} // namespace

TEST_F(SettingsWindowX11, EverySettingHasAControl)
{
    // Stored key and the label of its control.
    const struct { const char* key; const char* label; } controls[] = {
        {"saveToFile", "Save to file"},
        {"saveFolder", "Save folder"},
        {"format", "Format"},
        {"fileNameTemplate", "File name"},
        {"nextFileID", "Next {id}"},
        {"fileIDDigits", "Minimum digits (zero-padded)"},
        {"sizeLock", "Selection size"},
        {"outputScale", "Resolution"},
        {"maxWidth", "Max width"},
        {"lossyQuality", "Quality"},
        {"copyToClipboard", "Copy to clipboard"},
        {"playSound", "Play sound"},
        {"keepHistory", "Keep the last 20 captures (menu → Recent Captures)"},
        {"showPreview", "Show floating preview (drag into slides, click to edit)"},
        {"openEditor", "Open the editor after each capture"},
        {"hotKey", "Capture area"},
        {"recaptureHotKey", "Capture last region again"},
        {"snapToEdges", "Snap manual selections to window and element edges"},
        {"showNotification", "Show a notification after each capture"},
        {"language", "Language"},
        // The Style tab; "Strength" and the shadow rows show only with their switch on.
        {"deviceFrame", "Frame"},
        {"autoRedact", "Blur emails, phone numbers and API keys"},
        {"spotlight", "Outside the picked element"},
        {"autoHighlight", "Mark the picked element"},
        {"styleEnabled", "Apply style to captures"},
        {"style", "Corner radius"},
        {"style", "Padding"},
        {"style", "Drop shadow"},
        {"style", "Background"},
        {"stylePresets", "Save Current"},
    };
    // saysAs also accepts descriptions and label elements, so a row is found even where its combo
    // box is named by the current choice. EXPECT lets one run report every missing row; the key
    // only serves that message.
    for (const auto& c : controls)
        EXPECT_TRUE(find(window.get(), [&](AtspiAccessible* e) { return saysAs(e, QString::fromUtf8(c.label)); }))
            << c.key << ": no control \"" << c.label << "\"";
    for (const char* name : {"Launch at login", "Permissions…", "Reset All Settings…", "Choose…", "Open in File Manager"})
        EXPECT_TRUE(control(name)) << name;
}

TEST_F(SettingsWindowX11, ChangesWriteThroughAndChangesElsewhereShow)
{
    Element sound = control("Play sound");
    ASSERT_TRUE(sound);
    // The action below toggles, so "false" is the expected result only when the box starts out
    // checked.
    ASSERT_TRUE(hasState(sound.get(), ATSPI_STATE_CHECKED));
    std::unique_ptr<AtspiAction, Unref> action(atspi_accessible_get_action_iface(sound.get()));
    ASSERT_TRUE(action);
    ASSERT_TRUE(atspi_action_do_action(action.get(), 0, nullptr));
    EXPECT_TRUE(waitUntil([&] { return stored("playSound").toString() == "false"; }, 5));
    EXPECT_FALSE(hasState(sound.get(), ATSPI_STATE_CHECKED));

    // Typed into the file-name field: the template is stored and the identifier row shows.
    Element name = find(window.get(), [](AtspiAccessible* e) {
        const AtspiRole role = atspi_accessible_get_role(e, nullptr);
        return nameOf(e) == "File name" && (role == ATSPI_ROLE_TEXT || role == ATSPI_ROLE_ENTRY);
    });
    ASSERT_TRUE(name);
    // The xdotool keys further down name no window and go to whichever has the focus, so this one
    // must be active first.
    QProcess::execute("xdotool", {"windowactivate", "--sync", qEnvironmentVariable("GLIMSO_SETTINGS_WINDOW")});
    std::unique_ptr<AtspiComponent, Unref> component(atspi_accessible_get_component_iface(name.get()));
    ASSERT_TRUE(component);
    // AtspiRect is a plain allocated struct and not a GObject, hence g_free in place of Unref.
    std::unique_ptr<AtspiRect, decltype(&g_free)> box(
        atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, nullptr), &g_free);
    ASSERT_TRUE(box && box->width > 0 && box->height > 0);
    // Clicks the centre of the field: x 100 and width 40 give 120.
    QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(box->x + box->width / 2),
                                  QString::number(box->y + box->height / 2), "click", "1"});
    // Typing before the focus has arrived would send the keys elsewhere.
    ASSERT_TRUE(waitUntil([&] { return hasState(name.get(), ATSPI_STATE_FOCUSED); }, 5));
    // Empties the field, so that the stored template is exactly what is typed next.
    QProcess::execute("xdotool", {"key", "--clearmodifiers", "ctrl+a", "BackSpace"});
    QProcess::execute("xdotool", {"type", "--delay", "15", "Shot {id}"});
    EXPECT_TRUE(waitUntil([&] { return stored("fileNameTemplate").toString() == "Shot {id}"; }, 5))
        << stored("fileNameTemplate").toString().toStdString();
    // Finding the row is not enough, since a hidden one may still be in the tree; the SHOWING
    // state tells whether it is visible.
    Element nextId = control("Next {id}");
    ASSERT_TRUE(nextId);
    EXPECT_TRUE(waitUntil([&] { return hasState(nextId.get(), ATSPI_STATE_SHOWING); }, 5));

    // Another process changes a setting: the window follows.
    ASSERT_EQ(glimso({"settings", "set", "playSound", "true"}), 0);
    EXPECT_TRUE(waitUntil([&] { return hasState(sound.get(), ATSPI_STATE_CHECKED); }, 5));
    // A template without {id} has no use for the identifier row, which must therefore hide again.
    ASSERT_EQ(glimso({"settings", "set", "fileNameTemplate", "Glimso {date}"}), 0);
    EXPECT_TRUE(waitUntil([&] { return !hasState(nextId.get(), ATSPI_STATE_SHOWING); }, 5));
}

// A wheel turned over the Style tab scrolls it, also where the pointer happens to be over
// a choice that has not been clicked: the choice keeps its value.
TEST_F(SettingsWindowX11, AWheelOverAChoiceScrollsTheTabAndLeavesTheChoice)
{
    ASSERT_EQ(glimso({"settings", "open", "style"}), 0);
    // The device frame's choice at the top of the tab, named by its current choice.
    const auto frameChoice = [&] {
        // SHOWING rules out combo boxes on other tabs whose current choice is also "None".
        return find(window.get(), [](AtspiAccessible* e) {
            return atspi_accessible_get_role(e, nullptr) == ATSPI_ROLE_COMBO_BOX && nameOf(e) == "None"
                && hasState(e, ATSPI_STATE_SHOWING);
        });
    };
    Element frame;
    ASSERT_TRUE(waitUntil([&] { return bool(frame = frameChoice()); }, 10));
    // Gives the element's top edge, to compare before and after scrolling, and its centre, to aim
    // the pointer. It is empty when the element has no component interface or no extents.
    const auto top = [&](AtspiAccessible* e) {
        std::unique_ptr<AtspiComponent, Unref> component(atspi_accessible_get_component_iface(e));
        std::unique_ptr<AtspiRect, decltype(&g_free)> box(
            component ? atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr,
            &g_free);
        return box ? std::optional(std::pair(box->y, QPoint(box->x + box->width / 2, box->y + box->height / 2)))
                   : std::nullopt;
    };
    const auto before = top(frame.get());
    ASSERT_TRUE(before);
    QProcess::execute("xdotool", {"windowactivate", "--sync", qEnvironmentVariable("GLIMSO_SETTINGS_WINDOW")});
    QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(before->second.x()),
                                  QString::number(before->second.y())});
    // Button 5 is a wheel turn downwards in X11. The pointer rests on the choice without ever
    // having clicked it.
    for (int turn = 0; turn < 3; ++turn) QProcess::execute("xdotool", {"click", "5"});
    // Scrolling down moves the content up, so the top edge gets smaller: from 300 to 250, say. A
    // reading without a position does not count and the poll goes on.
    EXPECT_TRUE(waitUntil([&] {
        const auto now = top(frame.get());
        return now && now->first < before->first;
    }, 5)) << "the tab scrolled down";
    EXPECT_EQ(nameOf(frame.get()), "None");
    // Changes are written through, so a key that is still absent shows the wheel changed nothing.
    // This needs a settings file that had no deviceFrame to begin with.
    EXPECT_FALSE(stored("deviceFrame").isValid()) << stored("deviceFrame").toString().toStdString();
}
