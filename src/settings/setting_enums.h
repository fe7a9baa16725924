#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

// The enumerations stored in the settings, with their raw values. The raw value is what
// is written; the first case is the default and the fallback for an unknown string.
namespace glimso {

enum class ImageFormat { png, jpeg, heic };
enum class OutputScale { native, x1, x2 };
enum class SizeLock { off, sameAsLast, r16x9, r4x3, r1x1 };
enum class SpotlightMode { off, dim, blur };
enum class AutoHighlightMode { off, frame, arrow };
enum class DeviceFrameKind { none, browser, laptop };
enum class AppLanguage { system, english, turkish };
enum class BackgroundKind { none, solid, gradient };

template <typename E> struct EnumCases;

#define GLIMSO_ENUM_CASES(E, N, ...)                                                        \
    template <> struct EnumCases<E> {                                                       \
        static constexpr std::array<std::pair<E, std::string_view>, N> all{{__VA_ARGS__}};  \
    };

GLIMSO_ENUM_CASES(ImageFormat, 3, {ImageFormat::png, "png"}, {ImageFormat::jpeg, "jpeg"},
                  {ImageFormat::heic, "heic"})
GLIMSO_ENUM_CASES(OutputScale, 3, {OutputScale::native, "native"}, {OutputScale::x1, "x1"},
                  {OutputScale::x2, "x2"})
GLIMSO_ENUM_CASES(SizeLock, 5, {SizeLock::off, "off"}, {SizeLock::sameAsLast, "sameAsLast"},
                  {SizeLock::r16x9, "r16x9"}, {SizeLock::r4x3, "r4x3"}, {SizeLock::r1x1, "r1x1"})
GLIMSO_ENUM_CASES(SpotlightMode, 3, {SpotlightMode::off, "off"}, {SpotlightMode::dim, "dim"},
                  {SpotlightMode::blur, "blur"})
GLIMSO_ENUM_CASES(AutoHighlightMode, 3, {AutoHighlightMode::off, "off"},
                  {AutoHighlightMode::frame, "frame"}, {AutoHighlightMode::arrow, "arrow"})
GLIMSO_ENUM_CASES(DeviceFrameKind, 3, {DeviceFrameKind::none, "none"},
                  {DeviceFrameKind::browser, "browser"}, {DeviceFrameKind::laptop, "laptop"})
GLIMSO_ENUM_CASES(AppLanguage, 3, {AppLanguage::system, "system"},
                  {AppLanguage::english, "english"}, {AppLanguage::turkish, "turkish"})
GLIMSO_ENUM_CASES(BackgroundKind, 3, {BackgroundKind::none, "none"},
                  {BackgroundKind::solid, "solid"}, {BackgroundKind::gradient, "gradient"})

#undef GLIMSO_ENUM_CASES

template <typename E> QString rawValue(E value)
{
    for (const auto& [c, raw] : EnumCases<E>::all)
        if (c == value) return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
    return {};
}

// The case whose raw value equals the text exactly, or nothing.
template <typename E> std::optional<E> enumFromRaw(const QString& raw)
{
    for (const auto& [c, r] : EnumCases<E>::all)
        if (raw == QLatin1String(r.data(), qsizetype(r.size()))) return c;
    return std::nullopt;
}

// The case for a stored text; an unknown or absent text gives the first case.
template <typename E> E enumFromRawOrFirst(const std::optional<QString>& raw)
{
    if (raw)
        if (auto e = enumFromRaw<E>(*raw)) return *e;
    return EnumCases<E>::all.front().first;
}

// The extension of a format's files: "png", "jpg", "heic".
inline QString fileExtension(ImageFormat format)
{
    switch (format) {
    case ImageFormat::png: break;
    case ImageFormat::jpeg: return QStringLiteral("jpg");
    case ImageFormat::heic: return QStringLiteral("heic");
    }
    return QStringLiteral("png");
}

template <typename E> QStringList allRawValues()
{
    QStringList out;
    for (const auto& [c, raw] : EnumCases<E>::all) out << QString::fromLatin1(raw.data(), qsizetype(raw.size()));
    return out;
}

} // namespace glimso
