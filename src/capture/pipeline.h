#pragma once

#include "capture/capture_context.h"
#include "settings/setting_enums.h"
#include "settings/style_preset.h"

#include <QImage>
#include <functional>
#include <vector>

namespace glimso {

class AppSettings;

// The settings the pipeline reads, taken at the moment of processing.
struct PipelineSettings {
    bool autoRedact = false;
    SpotlightMode spotlight = SpotlightMode::off;
    double spotlightAmount = 0.5;
    AutoHighlightMode autoHighlight = AutoHighlightMode::off;
    DeviceFrameKind deviceFrame = DeviceFrameKind::none;
    bool styleEnabled = false;
    StylePreset style = StylePreset::standard();
    OutputScale outputScale = OutputScale::native;
    qint64 maxWidth = 0;

    static PipelineSettings from(const AppSettings& settings);
};

// The rectangles (image pixels, top-left origin) of sensitive text in an image, or why
// the text could not be read at all. Finding nothing is not an error.
struct SensitiveSearch {
    std::vector<Rect> boxes;
    QString error;
};
using SensitiveBoxes = std::function<SensitiveSearch(const QImage&)>;

// Turns a raw capture into the image that is saved: redaction, spotlight and highlight,
// device frame, style, output size, in that order. A step that cannot be done passes its
// input on, with one exception: with automatic redaction on, a capture whose text cannot
// be read is not passed on unredacted. Then the result is a null image and `error` says why.
namespace Pipeline {

QImage process(const QImage& image, const CaptureContext& context, const PipelineSettings& settings,
               const SensitiveBoxes& sensitiveBoxes = {}, QString* error = nullptr);

// The message of a capture refused because redaction could not read its text.
QString redactionUnavailable(const QString& reason);

// The focus in the image's pixels, made integral; nothing when the capture rectangle
// has no area (a scrolling capture).
std::optional<Rect> focusInPixels(QSize imageSize, const Rect& captureRect, const Rect& focus);

// The final size for an image of `size` from a display of `scale`.
QSize outputSize(QSize size, double scale, OutputScale outputScale, qint64 maxWidth);

} // namespace Pipeline
} // namespace glimso
