/*
 * Pins down how an element's role, states and place become an AX role and subrole. translateRole
 * takes the element's facts together with a RolePlace, which says whether it stands at window
 * level, where its parent lies and what the X window declares. A table of cases fixes the expected
 * names. Two sweeps over the defined roles then check that each answer is an AX name and that
 * states change nothing for roles where statesMatter is false.
 */
#include "platform/atspi/atspi_roles.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {

// Adds no state by itself, so a case with an empty list tests the role alone.
AtspiFacts facts(AtspiRole role, std::initializer_list<AtspiStateType> states = {},
                 std::optional<Rect> extents = std::nullopt)
{
    AtspiFacts f;
    f.role = role;
    for (auto s : states)
        f.with(s);
    f.extents = extents;
    return f;
}

// Puts the element at window level with no parent rectangle; the X facts are optional, as a window
// may be judged by its accessibility role alone.
RolePlace window(std::optional<TopLevelWindow> x = std::nullopt)
{
    return {true, std::nullopt, x};
}

// Only the kind and the modal flag vary between cases; the id and the rectangle are fillers.
TopLevelWindow xWindow(TopLevelWindow::Kind kind, bool modal = false)
{
    return {42, Rect(0, 0, 400, 300), kind, modal};
}

// One expected translation. The text in what is printed on failure, and a null subrole demands
// that none is set, which differs from an empty one.
struct Row {
    const char* what;
    AtspiFacts element;
    RolePlace place;
    const char* role;
    const char* subrole; // nullptr: none
};

} // namespace

TEST(AccessibilityRoles, TranslatesRolesStatesAndWindowTypes)
{
    using Kind = TopLevelWindow::Kind;
    // The two rectangles do not touch: the button ends at y 120 and the other begins at y 125. A
    // modal panel at the second with the first as parent is a popover, while a panel inside the
    // union of both is only a group.
    const Rect button(100, 100, 40, 20);
    const Rect below(60, 125, 200, 150);
    // The same role can give different answers by place: a filler is a window at window level and
    // a group when nested. A plain frame takes its subrole from the X kind or modal flag where
    // these say more than the role does.
    const Row rows[] = {
        {"application", facts(ATSPI_ROLE_APPLICATION), {}, "AXApplication", nullptr},
        {"main window", facts(ATSPI_ROLE_FRAME), window(), "AXWindow", "AXStandardWindow"},
        {"filler window", facts(ATSPI_ROLE_FILLER), window(), "AXWindow", "AXStandardWindow"},
        {"dialog", facts(ATSPI_ROLE_DIALOG), window(), "AXWindow", "AXDialog"},
        {"modal dialog", facts(ATSPI_ROLE_DIALOG, {ATSPI_STATE_MODAL}), window(), "AXWindow",
         "AXApplicationDialog"},
        {"modal alert", facts(ATSPI_ROLE_ALERT, {ATSPI_STATE_MODAL}), window(), "AXWindow",
         "AXApplicationDialog"},
        {"alert", facts(ATSPI_ROLE_ALERT), window(), "AXWindow", "AXSystemDialog"},
        {"X modal frame", facts(ATSPI_ROLE_FRAME), window(xWindow(Kind::normal, true)), "AXWindow",
         "AXApplicationDialog"},
        {"X dialog frame", facts(ATSPI_ROLE_FRAME), window(xWindow(Kind::dialog)), "AXWindow",
         "AXDialog"},
        {"X utility window", facts(ATSPI_ROLE_WINDOW), window(xWindow(Kind::utility)), "AXWindow",
         "AXFloatingWindow"},
        {"X toolbar window", facts(ATSPI_ROLE_FRAME), window(xWindow(Kind::toolbar)), "AXWindow",
         "AXFloatingWindow"},
        {"nested filler", facts(ATSPI_ROLE_FILLER), {}, "AXGroup", nullptr},
        {"scroll pane", facts(ATSPI_ROLE_SCROLL_PANE), {}, "AXGroup", nullptr},
        {"popover", facts(ATSPI_ROLE_PANEL, {ATSPI_STATE_MODAL}, below), {false, button, {}},
         "AXPopover", nullptr},
        {"modal panel inside its parent", facts(ATSPI_ROLE_PANEL, {ATSPI_STATE_MODAL}, button),
         {false, below.united(button), {}}, "AXGroup", nullptr},
        {"panel outside its parent, not modal", facts(ATSPI_ROLE_PANEL, {}, below),
         {false, button, {}}, "AXGroup", nullptr},
        {"menu", facts(ATSPI_ROLE_MENU), {}, "AXMenu", nullptr},
        {"popup menu", facts(ATSPI_ROLE_POPUP_MENU), {}, "AXMenu", nullptr},
        {"list box", facts(ATSPI_ROLE_LIST_BOX), {}, "AXList", nullptr},
        {"tree table", facts(ATSPI_ROLE_TREE_TABLE), {}, "AXList", nullptr},
        {"nested notification", facts(ATSPI_ROLE_NOTIFICATION), {}, "AXGroup", "AXSystemDialog"},
        {"push button", facts(ATSPI_ROLE_PUSH_BUTTON), {}, "AXButton", nullptr},
        {"toggle button", facts(ATSPI_ROLE_TOGGLE_BUTTON), {}, "AXCheckBox", "AXToggle"},
        {"page tab", facts(ATSPI_ROLE_PAGE_TAB), {}, "AXRadioButton", "AXTabButton"},
        {"entry", facts(ATSPI_ROLE_TEXT), {}, "AXTextField", nullptr},
        {"text view", facts(ATSPI_ROLE_TEXT, {ATSPI_STATE_MULTI_LINE}), {}, "AXTextArea", nullptr},
        {"password", facts(ATSPI_ROLE_PASSWORD_TEXT), {}, "AXTextField", "AXSecureTextField"},
        {"no counterpart", facts(ATSPI_ROLE_DRAWING_AREA), {}, "AXUnknown", nullptr},
    };
    for (const Row& row : rows) {
        const AxRole got = translateRole(row.element, row.place);
        EXPECT_EQ(got.role, QString::fromLatin1(row.role)) << row.what;
        // Comparing optionals makes an unexpected subrole fail as well as a wrong one.
        EXPECT_EQ(got.subrole, row.subrole ? std::optional(QString::fromLatin1(row.subrole))
                                           : std::nullopt)
            << row.what;
    }
}

TEST(AccessibilityRoles, EveryRoleHasAName)
{
    for (int r = ATSPI_ROLE_INVALID; r < ATSPI_ROLE_LAST_DEFINED; ++r) {
        // Both places are tried because window level takes a different translation from a nested
        // element.
        for (bool windowLevel : {false, true}) {
            RolePlace place;
            place.windowLevel = windowLevel;
            const AxRole got = translateRole(facts(AtspiRole(r)), place);
            EXPECT_TRUE(got.role.startsWith("AX")) << r;
            if (got.subrole)
                EXPECT_TRUE(got.subrole->startsWith("AX")) << r;
        }
    }
}

TEST(AccessibilityRoles, StatesCountOnlyWhereTheReaderReadsThem)
{
    // The parent walk skips reading states of other roles: they must not change the answer.
    const Rect box(0, 100, 50, 50);
    // The parent ends at y 40 and the box starts at y 100, so a role that did react to the modal
    // state could show it here as a popover.
    const Rect parent(0, 0, 40, 40);
    for (int r = ATSPI_ROLE_INVALID; r < ATSPI_ROLE_LAST_DEFINED; ++r) {
        // Roles whose states are read may rightly differ between the two calls below, so they are
        // left out.
        if (statesMatter(AtspiRole(r)))
            continue;
        AtspiFacts plain = facts(AtspiRole(r), {}, box);
        AtspiFacts all = plain;
        // Sets all 64 bits, modal and multi-line among them, against a twin with none.
        all.states = ~uint64_t(0);
        const RolePlace place{false, parent, std::nullopt};
        EXPECT_EQ(translateRole(plain, place), translateRole(all, place)) << r;
    }
}
