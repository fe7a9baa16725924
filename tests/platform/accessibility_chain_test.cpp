/*
 * Exercises the steps that turn a walk through an accessibility tree into a chain of AX elements,
 * with made-up nodes in place of a bus or a display. chooseWindow and lastChildAt pick an index
 * out of a list of facts by rectangle and state. buildChain then takes the walked nodes, deepest
 * first, and gives the translated elements in that same order. Where the walk reaches the
 * application, the chain ends with the chosen window followed by the application.
 */
#include "platform/atspi/atspi_chain.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {

// SHOWING is set here because hidden candidates are passed over; tests hide one later by setting
// its states to 0.
AtspiFacts showing(AtspiRole role, Rect extents, std::initializer_list<AtspiStateType> more = {})
{
    AtspiFacts f;
    f.role = role;
    f.with(ATSPI_STATE_SHOWING);
    for (auto s : more)
        f.with(s);
    f.extents = extents;
    return f;
}

AtspiNode node(std::uintptr_t id, AtspiFacts facts)
{
    return {id, facts};
}

// The application has no extents, so its element at the end of a chain is expected to have no
// frame.
AtspiNode application()
{
    AtspiFacts f;
    f.role = ATSPI_ROLE_APPLICATION;
    return {1, f};
}

// Joins role and subrole with a slash, so one comparison checks both and a missing subrole shows
// as a bare role.
std::vector<QString> roles(const std::vector<AccessibleElement>& chain)
{
    std::vector<QString> r;
    for (const auto& e : chain)
        r.push_back(e.role + (e.subrole ? "/" + *e.subrole : QString()));
    return r;
}

// The popup spans x 300 to 500 and y 330 to 480, wholly inside the main window, so a point in it
// hits both and geometry alone does not settle the choice.
const Rect mainWindow(100, 100, 800, 600);
const Rect popup(300, 330, 200, 150);

} // namespace

TEST(AccessibilityChain, ChoosesTheWindowMatchingTheTopLevelRectangle)
{
    std::vector<AtspiFacts> windows = {showing(ATSPI_ROLE_FRAME, mainWindow),
                                       showing(ATSPI_ROLE_WINDOW, popup)};
    const Point inPopup{350, 400};
    EXPECT_EQ(chooseWindow(windows, inPopup, mainWindow), 0u);
    // Shifted down by 2 the rectangle equals neither window, yet the popup still wins: the match
    // goes by closeness, not by equality.
    EXPECT_EQ(chooseWindow(windows, inPopup, popup.offsetBy(0, 2)), 1u);
    // No overlap with the window system's rectangle, or none given: the smallest under
    // the point.
    EXPECT_EQ(chooseWindow(windows, inPopup, Rect(2000, 0, 10, 10)), 1u);
    EXPECT_EQ(chooseWindow(windows, inPopup, std::nullopt), 1u);
    EXPECT_EQ(chooseWindow(windows, Point{150, 150}, std::nullopt), 0u);
    EXPECT_EQ(chooseWindow(windows, Point{50, 50}, std::nullopt), std::nullopt);

    // Dropping SHOWING outweighs even an exact rectangle match, so the choice falls back to the
    // main window.
    windows[1].states = 0; // hidden
    EXPECT_EQ(chooseWindow(windows, inPopup, popup), 0u);
}

TEST(AccessibilityChain, LooksAtTheWindowsChildrenLastFirst)
{
    const Rect header(100, 100, 800, 40);
    const Rect content(100, 140, 800, 560);
    std::vector<AtspiFacts> children = {showing(ATSPI_ROLE_PANEL, header),
                                        showing(ATSPI_ROLE_FILLER, content),
                                        showing(ATSPI_ROLE_PANEL, popup, {ATSPI_STATE_MODAL})};
    // Content and popup both hold this point; index 2 wins because the later child is looked at
    // first.
    EXPECT_EQ(lastChildAt(children, Point{350, 400}), 2u); // the popover over the content
    EXPECT_EQ(lastChildAt(children, Point{150, 120}), 0u);
    children[2].states = 0;
    EXPECT_EQ(lastChildAt(children, Point{350, 400}), 1u);
    EXPECT_EQ(lastChildAt(children, Point{50, 50}), std::nullopt);
}

TEST(AccessibilityChain, TranslatesTheWalkOutToTheApplication)
{
    const Rect button(120, 160, 80, 30);
    const Rect box(110, 150, 300, 200);
    const AtspiNode frame = node(2, showing(ATSPI_ROLE_FRAME, mainWindow));
    // The panel at id 3 has the same rectangle as the frame, but stays a level of its own and
    // becomes the second AXGroup.
    const std::vector<AtspiNode> walked = {node(5, showing(ATSPI_ROLE_PUSH_BUTTON, button)),
                                           node(4, showing(ATSPI_ROLE_FILLER, box)),
                                           node(3, showing(ATSPI_ROLE_PANEL, mainWindow)), frame,
                                           application()};
    const auto chain = buildChain(walked, frame, std::nullopt);
    EXPECT_EQ(roles(chain), (std::vector<QString>{"AXButton", "AXGroup", "AXGroup",
                                                  "AXWindow/AXStandardWindow", "AXApplication"}));
    EXPECT_EQ(chain[0].frame, button);
    EXPECT_EQ(chain[3].frame, mainWindow);
    EXPECT_EQ(chain[4].frame, std::nullopt);
}

TEST(AccessibilityChain, KeepsTheChosenWindowWhereTheWalkLeadsElsewhere)
{
    // A drop-down's menu leads back through the combo box to the window that opened it.
    const AtspiNode popupWindow = node(9, showing(ATSPI_ROLE_WINDOW, popup));
    const std::vector<AtspiNode> walked = {
        node(8, showing(ATSPI_ROLE_MENU_ITEM, Rect(300, 340, 200, 30))),
        node(7, showing(ATSPI_ROLE_MENU, popup)),
        node(6, showing(ATSPI_ROLE_COMBO_BOX, Rect(120, 160, 200, 30))),
        node(2, showing(ATSPI_ROLE_FRAME, mainWindow)), application()};
    const TopLevelWindow x{42, popup, TopLevelWindow::Kind::menu, false};
    const auto chain = buildChain(walked, popupWindow, x);
    EXPECT_EQ(roles(chain), (std::vector<QString>{"AXMenuItem", "AXMenu", "AXPopUpButton",
                                                  "AXWindow/AXStandardWindow", "AXApplication"}));
    // The walk ends at frame 2 while the chosen window is node 9, so the window level must carry
    // the popup's rectangle, not the main window's.
    EXPECT_EQ(chain[3].frame, popup);
}

TEST(AccessibilityChain, ReadsWindowFactsAndPopoversFromTheirPlace)
{
    const Rect button(120, 160, 80, 30);
    // The popover starts at y 195, below the button that ends at y 190. Being modal and outside
    // its parent is what makes the panel an AXPopover.
    const Rect popover(60, 195, 200, 150);
    const AtspiNode frame = node(2, showing(ATSPI_ROLE_FRAME, mainWindow));
    const std::vector<AtspiNode> walked = {
        node(11, showing(ATSPI_ROLE_PUSH_BUTTON, Rect(70, 200, 60, 20))),
        node(10, showing(ATSPI_ROLE_PANEL, popover, {ATSPI_STATE_MODAL})),
        node(5, showing(ATSPI_ROLE_TOGGLE_BUTTON, button)), frame, application()};
    // The frame carries no modal state of its own; the flag given here is what turns its subrole
    // into AXApplicationDialog.
    const TopLevelWindow modal{42, mainWindow, TopLevelWindow::Kind::normal, true};
    const auto chain = buildChain(walked, frame, modal);
    EXPECT_EQ(roles(chain), (std::vector<QString>{"AXButton", "AXPopover", "AXCheckBox/AXToggle",
                                                  "AXWindow/AXApplicationDialog", "AXApplication"}));
}

TEST(AccessibilityChain, PutsTheChosenWindowUnderAnApplicationReachedDirectly)
{
    const AtspiNode frame = node(2, showing(ATSPI_ROLE_FRAME, mainWindow));
    EXPECT_EQ(roles(buildChain({application()}, frame, std::nullopt)),
              (std::vector<QString>{"AXWindow/AXStandardWindow", "AXApplication"}));
    // Nothing beyond the application counts, and without it there is no window level.
    EXPECT_EQ(roles(buildChain({frame, application(), frame}, frame, std::nullopt)),
              (std::vector<QString>{"AXWindow/AXStandardWindow", "AXApplication"}));
    // The frame role alone does not make a window: with no application reached and no window
    // chosen, it is translated as a nested element.
    EXPECT_EQ(roles(buildChain({frame}, std::nullopt, std::nullopt)),
              (std::vector<QString>{"AXGroup"}));
}
