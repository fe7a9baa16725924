/*
 * Turns window properties that the caller has already read into what a window list shows: layer,
 * kind, visible rectangle, opacity and owner name. Nothing here talks to the X server or keeps
 * state. Layer and kind go through the same lookup, so the same type name decides both. Missing
 * properties fall back to plain values, such as an ordinary window, zero extents or full opacity.
 */
#include "platform/x11/window_rules.h"

#include <algorithm>
#include <array>
#include <utility>

namespace glimso {
namespace {

constexpr std::string_view typePrefix = "_NET_WM_WINDOW_TYPE_";

// Known types; nullopt marks those that are never listed. UTILITY, TOOLBAR, SPLASH and
// torn-off MENU windows stay and can be picked like ordinary ones.
struct KnownType {
    std::string_view name;
    std::optional<WindowLayer> layer;
    WindowKind kind;
};
constexpr std::array<KnownType, 14> knownTypes{{
    {"NORMAL", WindowLayer::normal, WindowKind::normal},
    {"DIALOG", WindowLayer::normal, WindowKind::dialog},
    {"UTILITY", WindowLayer::normal, WindowKind::utility},
    {"TOOLBAR", WindowLayer::normal, WindowKind::toolbar},
    {"SPLASH", WindowLayer::normal, WindowKind::other},
    {"MENU", WindowLayer::normal, WindowKind::other},
    {"POPUP_MENU", WindowLayer::menu, WindowKind::menu},
    {"DROPDOWN_MENU", WindowLayer::menu, WindowKind::menu},
    {"COMBO", WindowLayer::menu, WindowKind::menu},
    {"DOCK", std::nullopt, WindowKind::other},
    {"DESKTOP", std::nullopt, WindowKind::other},
    {"TOOLTIP", std::nullopt, WindowKind::other},
    {"NOTIFICATION", std::nullopt, WindowKind::other},
    {"DND", std::nullopt, WindowKind::other},
}};

// The first type name this program knows, as the window-manager hints prescribe.
const KnownType* firstKnownType(const std::vector<std::string_view>& typeNames)
{
    // Unknown names are passed over rather than ending the search: an unlisted type followed by
    // DIALOG counts as DIALOG. The pointer returned refers to the static table, so it stays valid.
    for (std::string_view name : typeNames) {
        if (!name.starts_with(typePrefix)) continue;
        name.remove_prefix(typePrefix.size());
        const auto it = std::find_if(knownTypes.begin(), knownTypes.end(),
                                     [&](const KnownType& type) { return type.name == name; });
        if (it != knownTypes.end()) return &*it;
    }
    return nullptr;
}

} // namespace

std::optional<WindowLayer> layerForWindowTypes(const std::vector<std::string_view>& typeNames)
{
    const KnownType* type = firstKnownType(typeNames);
    // A known type's own nullopt is passed on, so DOCK gives nothing, while an empty list gives
    // the normal layer.
    return type ? type->layer : WindowLayer::normal;
}

WindowKind kindForWindowTypes(const std::vector<std::string_view>& typeNames)
{
    const KnownType* type = firstKnownType(typeNames);
    return type ? type->kind : WindowKind::normal;
}

FrameExtents FrameExtents::fromProperty(const uint32_t* values, int count)
{
    if (!values || count != 4) return {};
    // The limit keeps absurd values from upsetting the int arithmetic in visibleWindowRect():
    // 0xffffffff becomes 10000, not -1.
    auto clamp = [](uint32_t v) { return static_cast<int>(std::min<uint32_t>(v, 10000)); };
    return {clamp(values[0]), clamp(values[1]), clamp(values[2]), clamp(values[3])};
}

QRect visibleWindowRect(const QRect& client, const FrameExtents& decorations,
                        const FrameExtents& clientShadow)
{
    // Each side is a net growth and may be negative. An undecorated 800 x 600 client at (100, 100)
    // with a 20-pixel shadow all round becomes 760 x 560 at (120, 120).
    const int left = decorations.left - clientShadow.left;
    const int right = decorations.right - clientShadow.right;
    const int top = decorations.top - clientShadow.top;
    const int bottom = decorations.bottom - clientShadow.bottom;
    const QRect rect(client.x() - left, client.y() - top, client.width() + left + right,
                     client.height() + top + bottom);
    // A shadow as wide or as high as the window would leave no area at all.
    return rect.isValid() ? rect : client;
}

double opacityFromProperty(std::optional<uint32_t> value)
{
    if (!value) return 1;
    // Dividing by the largest 32-bit value makes 0xffffffff exactly 1.
    return static_cast<double>(*value) / 0xffffffffu;
}

QString ownerName(const QString& desktopName, const QString& processName,
                  const QString& commandPath, const QString& wmClass)
{
    if (!desktopName.isEmpty()) return desktopName;
    if (!processName.isEmpty()) {
        // The kernel keeps 15 characters of a process's name.
        const QString file = commandPath.section(QLatin1Char('/'), -1);
        // "screen-recorder" has 15 characters, so /usr/bin/screen-recorder-helper gives the full
        // file name. The prefix test keeps the process's name when the command is something else,
        // such as an interpreter.
        if (processName.size() == 15 && file.startsWith(processName)) return file;
        return processName;
    }
    return wmClass;
}

} // namespace glimso
