#include "platform/x11/window_rules.h"

#include <algorithm>
#include <array>
#include <utility>

namespace glimso {
namespace {

constexpr std::string_view typePrefix = "_NET_WM_WINDOW_TYPE_";

// Known types; nullopt marks those that are never listed. UTILITY, TOOLBAR, SPLASH and
// torn-off MENU windows stay and can be picked like ordinary ones.
constexpr std::array<std::pair<std::string_view, std::optional<WindowLayer>>, 14> knownTypes{{
    {"NORMAL", WindowLayer::normal},
    {"DIALOG", WindowLayer::normal},
    {"UTILITY", WindowLayer::normal},
    {"TOOLBAR", WindowLayer::normal},
    {"SPLASH", WindowLayer::normal},
    {"MENU", WindowLayer::normal},
    {"POPUP_MENU", WindowLayer::menu},
    {"DROPDOWN_MENU", WindowLayer::menu},
    {"COMBO", WindowLayer::menu},
    {"DOCK", std::nullopt},
    {"DESKTOP", std::nullopt},
    {"TOOLTIP", std::nullopt},
    {"NOTIFICATION", std::nullopt},
    {"DND", std::nullopt},
}};

} // namespace

std::optional<WindowLayer> layerForWindowTypes(const std::vector<std::string_view>& typeNames)
{
    // The first type this program knows decides, as the window-manager hints prescribe.
    for (std::string_view name : typeNames) {
        if (!name.starts_with(typePrefix)) continue;
        name.remove_prefix(typePrefix.size());
        const auto it = std::find_if(knownTypes.begin(), knownTypes.end(),
                                     [&](const auto& entry) { return entry.first == name; });
        if (it != knownTypes.end()) return it->second;
    }
    return WindowLayer::normal;
}

FrameExtents FrameExtents::fromProperty(const uint32_t* values, int count)
{
    if (!values || count != 4) return {};
    auto clamp = [](uint32_t v) { return static_cast<int>(std::min<uint32_t>(v, 10000)); };
    return {clamp(values[0]), clamp(values[1]), clamp(values[2]), clamp(values[3])};
}

QRect visibleWindowRect(const QRect& client, const FrameExtents& decorations,
                        const FrameExtents& clientShadow)
{
    const int left = decorations.left - clientShadow.left;
    const int right = decorations.right - clientShadow.right;
    const int top = decorations.top - clientShadow.top;
    const int bottom = decorations.bottom - clientShadow.bottom;
    const QRect rect(client.x() - left, client.y() - top, client.width() + left + right,
                     client.height() + top + bottom);
    return rect.isValid() ? rect : client;
}

double opacityFromProperty(std::optional<uint32_t> value)
{
    if (!value) return 1;
    return static_cast<double>(*value) / 0xffffffffu;
}

QString ownerName(const QString& desktopName, const QString& processName,
                  const QString& commandPath, const QString& wmClass)
{
    if (!desktopName.isEmpty()) return desktopName;
    if (!processName.isEmpty()) {
        // The kernel keeps 15 characters of a process's name.
        const QString file = commandPath.section(QLatin1Char('/'), -1);
        if (processName.size() == 15 && file.startsWith(processName)) return file;
        return processName;
    }
    return wmClass;
}

} // namespace glimso
