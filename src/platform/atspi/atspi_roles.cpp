/*
 * Turns the facts read from one AT-SPI element into a role and optional subrole, without keeping
 * any state between calls. translateRole tries the cases that depend on place first (application,
 * window level, popover) and only then looks the role up in a switch, so the order of those tests
 * decides the answer. Windows and embedded dialogs share dialogSubrole, but only windows hand it
 * the window system's facts. statesMatter has to stay in step with the state tests made for
 * elements that are not windows.
 */
#include "platform/atspi/atspi_roles.h"

namespace glimso {

namespace {

using Kind = TopLevelWindow::Kind;

// Counts only together with windowLevel: a filler directly under the application becomes AXWindow,
// while one deeper down becomes AXGroup. A role outside this list keeps its ordinary translation
// even at window level, so a menu there is still AXMenu.
bool isWindowRole(AtspiRole role)
{
    switch (role) {
    case ATSPI_ROLE_FRAME:
    case ATSPI_ROLE_WINDOW:
    case ATSPI_ROLE_DIALOG:
    case ATSPI_ROLE_ALERT:
    case ATSPI_ROLE_FILE_CHOOSER:
    case ATSPI_ROLE_FILLER:
        return true;
    default:
        return false;
    }
}

// The subrole of a window, or of a dialog shown inside another element.
std::optional<QString> dialogSubrole(const AtspiFacts& e, const std::optional<TopLevelWindow>& x)
{
    const bool dialogRole = e.role == ATSPI_ROLE_DIALOG || e.role == ATSPI_ROLE_ALERT;
    // Modality is tested before the kind of dialog, so a modal alert gives AXApplicationDialog,
    // not AXSystemDialog. The window system's modal flag is enough for any role, even a plain
    // frame.
    if ((dialogRole && e.has(ATSPI_STATE_MODAL)) || (x && x->modal))
        return QStringLiteral("AXApplicationDialog");
    if (e.role == ATSPI_ROLE_ALERT || e.role == ATSPI_ROLE_NOTIFICATION)
        return QStringLiteral("AXSystemDialog");
    if (e.role == ATSPI_ROLE_DIALOG || (x && x->kind == Kind::dialog))
        return QStringLiteral("AXDialog");
    if (x && (x->kind == Kind::utility || x->kind == Kind::toolbar))
        return QStringLiteral("AXFloatingWindow");
    // translateRole turns this into AXStandardWindow for a window; an embedded chooser is left
    // without a subrole.
    return std::nullopt;
}

// GTK 3 popovers are modal panels whose parent is the widget they point at, so their box
// reaches outside their parent's.
bool isPopover(const AtspiFacts& e, const std::optional<Rect>& parent)
{
    // Without both boxes, or with states unread, the answer is no and the panel ends up as
    // AXGroup.
    return e.role == ATSPI_ROLE_PANEL && e.has(ATSPI_STATE_MODAL) && e.extents && parent
        && !parent->contains(*e.extents);
}

AxRole plain(const char* role, const char* subrole = nullptr)
{
    AxRole r{QString::fromLatin1(role), std::nullopt};
    // A null subrole stays nullopt, which compares unequal to an empty string.
    if (subrole)
        r.subrole = QString::fromLatin1(subrole);
    return r;
}

} // namespace

AxRole translateRole(const AtspiFacts& e, const RolePlace& place)
{
    if (e.role == ATSPI_ROLE_APPLICATION)
        return plain("AXApplication");

    if (place.windowLevel && isWindowRole(e.role))
        return {QStringLiteral("AXWindow"),
                dialogSubrole(e, place.topLevel).value_or(QStringLiteral("AXStandardWindow"))};

    // Must come before the switch, which would answer AXGroup for any panel.
    if (isPopover(e, place.parentExtents))
        return plain("AXPopover");

    switch (e.role) {
    case ATSPI_ROLE_DIALOG:
    case ATSPI_ROLE_ALERT:
    case ATSPI_ROLE_NOTIFICATION:
    case ATSPI_ROLE_FILE_CHOOSER:
    case ATSPI_ROLE_FONT_CHOOSER:
    case ATSPI_ROLE_COLOR_CHOOSER:
        // The window's facts are withheld because they describe the window around this element:
        // passed on, a modal window would turn a non-modal dialog inside it into
        // AXApplicationDialog. As it is, that dialog gives AXGroup with AXDialog.
        return {QStringLiteral("AXGroup"), dialogSubrole(e, std::nullopt)};

    case ATSPI_ROLE_MENU:
    case ATSPI_ROLE_POPUP_MENU:
        return plain("AXMenu");
    case ATSPI_ROLE_MENU_BAR:
        return plain("AXMenuBar");
    case ATSPI_ROLE_MENU_ITEM:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
    case ATSPI_ROLE_TEAROFF_MENU_ITEM:
        return plain("AXMenuItem");

    case ATSPI_ROLE_PANEL:
    case ATSPI_ROLE_FILLER:
    case ATSPI_ROLE_GROUPING:
    case ATSPI_ROLE_SECTION:
    case ATSPI_ROLE_SCROLL_PANE:
    case ATSPI_ROLE_FORM:
    case ATSPI_ROLE_LANDMARK:
    case ATSPI_ROLE_VIEWPORT:
    case ATSPI_ROLE_INTERNAL_FRAME:
    case ATSPI_ROLE_ROOT_PANE:
    case ATSPI_ROLE_LAYERED_PANE:
    case ATSPI_ROLE_GLASS_PANE:
    case ATSPI_ROLE_OPTION_PANE:
    case ATSPI_ROLE_DIRECTORY_PANE:
    case ATSPI_ROLE_HTML_CONTAINER:
    case ATSPI_ROLE_EMBEDDED:
    case ATSPI_ROLE_HEADER:
    case ATSPI_ROLE_FOOTER:
    case ATSPI_ROLE_ARTICLE:
    case ATSPI_ROLE_BLOCK_QUOTE:
    case ATSPI_ROLE_STATUS_BAR:
    case ATSPI_ROLE_INFO_BAR:
    case ATSPI_ROLE_CALENDAR:
    // Reached only below window level, since isWindowRole catches both roles above.
    case ATSPI_ROLE_FRAME:
    case ATSPI_ROLE_WINDOW:
        return plain("AXGroup");

    case ATSPI_ROLE_LIST:
    case ATSPI_ROLE_LIST_BOX:
    case ATSPI_ROLE_TABLE:
    case ATSPI_ROLE_TREE:
    case ATSPI_ROLE_TREE_TABLE:
        return plain("AXList");
    case ATSPI_ROLE_LIST_ITEM:
    case ATSPI_ROLE_TABLE_ROW:
    case ATSPI_ROLE_TREE_ITEM:
        return plain("AXRow");
    case ATSPI_ROLE_TABLE_CELL:
    case ATSPI_ROLE_COLUMN_HEADER:
    case ATSPI_ROLE_ROW_HEADER:
    case ATSPI_ROLE_TABLE_COLUMN_HEADER:
    case ATSPI_ROLE_TABLE_ROW_HEADER:
        return plain("AXCell");

    case ATSPI_ROLE_PUSH_BUTTON:
    case ATSPI_ROLE_PUSH_BUTTON_MENU:
        return plain("AXButton");
    case ATSPI_ROLE_TOGGLE_BUTTON:
        return plain("AXCheckBox", "AXToggle");
    case ATSPI_ROLE_CHECK_BOX:
        return plain("AXCheckBox");
    case ATSPI_ROLE_RADIO_BUTTON:
        return plain("AXRadioButton");
    case ATSPI_ROLE_COMBO_BOX:
        return plain("AXPopUpButton");
    case ATSPI_ROLE_AUTOCOMPLETE:
        return plain("AXComboBox");
    case ATSPI_ROLE_LINK:
        return plain("AXLink");

    case ATSPI_ROLE_PAGE_TAB_LIST:
        return plain("AXTabGroup");
    case ATSPI_ROLE_PAGE_TAB:
        return plain("AXRadioButton", "AXTabButton");
    case ATSPI_ROLE_TOOL_BAR:
        return plain("AXToolbar");
    case ATSPI_ROLE_SPLIT_PANE:
        return plain("AXSplitGroup");
    case ATSPI_ROLE_SEPARATOR:
        return plain("AXSplitter");
    case ATSPI_ROLE_TOOL_TIP:
        return plain("AXHelpTag");

    case ATSPI_ROLE_LABEL:
    case ATSPI_ROLE_STATIC:
    case ATSPI_ROLE_CAPTION:
    case ATSPI_ROLE_PARAGRAPH:
    case ATSPI_ROLE_ACCELERATOR_LABEL:
        return plain("AXStaticText");
    case ATSPI_ROLE_HEADING:
        return plain("AXHeading");
    case ATSPI_ROLE_PASSWORD_TEXT:
        return plain("AXTextField", "AXSecureTextField");
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_ENTRY:
        return e.has(ATSPI_STATE_MULTI_LINE) ? plain("AXTextArea") : plain("AXTextField");
    case ATSPI_ROLE_TERMINAL:
    case ATSPI_ROLE_DOCUMENT_TEXT:
    case ATSPI_ROLE_DOCUMENT_EMAIL:
        return plain("AXTextArea");
    case ATSPI_ROLE_DOCUMENT_WEB:
    case ATSPI_ROLE_DOCUMENT_FRAME:
        return plain("AXWebArea");
    case ATSPI_ROLE_SPIN_BUTTON:
        return plain("AXIncrementor");

    case ATSPI_ROLE_SLIDER:
    case ATSPI_ROLE_DIAL:
        return plain("AXSlider");
    case ATSPI_ROLE_SCROLL_BAR:
        return plain("AXScrollBar");
    case ATSPI_ROLE_PROGRESS_BAR:
        return plain("AXProgressIndicator");
    case ATSPI_ROLE_LEVEL_BAR:
        return plain("AXLevelIndicator");
    case ATSPI_ROLE_IMAGE:
    case ATSPI_ROLE_ICON:
    case ATSPI_ROLE_ANIMATION:
        return plain("AXImage");
    case ATSPI_ROLE_RULER:
        return plain("AXRuler");

    default:
        // Also the answer for ATSPI_ROLE_INVALID, the role AtspiFacts starts with.
        return plain("AXUnknown");
    }
}

// A role belongs here when translateRole tests a state for it below window level; if it were
// missing, a caller relying on this would leave the bits zero and a multi-line entry would become
// AXTextField. Notifications are absent because their role alone settles the subrole.
bool statesMatter(AtspiRole role)
{
    switch (role) {
    case ATSPI_ROLE_PANEL:  // popovers are modal
    case ATSPI_ROLE_DIALOG: // modal dialogs
    case ATSPI_ROLE_ALERT:
    case ATSPI_ROLE_TEXT: // multi-line text
    case ATSPI_ROLE_ENTRY:
        return true;
    default:
        return false;
    }
}

} // namespace glimso
