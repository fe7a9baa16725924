/*
 * Processes one capture through a fixed chain in which each step replaces a single working image
 * and hands it to the next. Settings are copied into a plain struct first, so the chain never
 * touches AppSettings itself. The focus and output size helpers are pure arithmetic on the
 * capture's geometry and the display scale.
 */
#include "capture/pipeline.h"

#include "capture/scaling.h"
#include "core/image.h"
#include "settings/app_settings.h"
#include "style/annotation.h"
#include "style/annotation_renderer.h"
#include "style/device_frame.h"
#include "style/spotlight.h"
#include "style/style_renderer.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace glimso {

namespace {
// Redaction marks carry the highlight red, though a blur mark does not draw its colour.
constexpr RGBA kMarkRed{1, 0.23, 0.19, 1};
} // namespace

PipelineSettings PipelineSettings::from(const AppSettings& s)
{
    // Filled by position, so the order must match the struct's fields; two swapped bools would
    // still compile.
    return {s.autoRedact(),   s.spotlight(),    s.spotlightAmount(), s.autoHighlight(),
            s.deviceFrame(),  s.styleEnabled(), s.style(),           s.outputScale(),
            s.maxWidth()};
}

namespace Pipeline {

std::optional<Rect> focusInPixels(QSize imageSize, const Rect& c, const Rect& focus)
{
    if (c.isEmpty() || focus.isNull()) return std::nullopt;
    const double sx = imageSize.width() / c.width();
    const double sy = imageSize.height() / c.height();
    // With an 800x600 image of a 400x300 capture at (100, 50), a 200x100 focus at (150, 100)
    // becomes 400x200 at (100, 100).
    const Rect pixels((focus.minX() - c.minX()) * sx, (focus.minY() - c.minY()) * sy,
                      focus.width() * sx, focus.height() * sy);
    if (!std::isfinite(pixels.x()) || !std::isfinite(pixels.y()) || !std::isfinite(pixels.width())
        || !std::isfinite(pixels.height()))
        return std::nullopt;
    return pixels.integral();
}

QSize outputSize(QSize size, double scale, OutputScale outputScale, qint64 maxWidth)
{
    double f = 1;
    // The factor never exceeds 1, so nothing is enlarged: at scale 3, x2 gives 2/3, while at scale
    // 1 it stays 1. An unusable scale counts as native.
    if (outputScale != OutputScale::native && scale > 0.01 && std::isfinite(scale))
        f = std::min(1.0, (outputScale == OutputScale::x1 ? 1.0 : 2.0) / scale);
    double w = size.width() * f;
    double h = size.height() * f;
    // Height goes first because it needs the old width: 2000x1000 limited to 1600 gives 800, then
    // 1600.
    if (maxWidth > 0 && double(maxWidth) < w) {
        h = h * double(maxWidth) / w;
        w = double(maxWidth);
    }
    // A very flat image could round to zero height, so each side keeps at least one pixel.
    return QSize(int(std::max(1.0, roundHalfAway(w))), int(std::max(1.0, roundHalfAway(h))));
}

QString redactionUnavailable(const QString& reason)
{
    return QCoreApplication::translate("glimso::Pipeline",
                                       "Automatic redaction is on, but text recognition is not available: %1")
        .arg(reason);
}

QImage process(const QImage& input, const CaptureContext& context, const PipelineSettings& settings,
               const SensitiveBoxes& sensitiveBoxes, QString* error)
{
    // A null input comes back with `error` untouched, unlike a refused redaction.
    if (input.isNull()) return input;
    QImage image = input;
    const double s = context.scale;

    // Redaction first, on the full-resolution capture, so every later step sees it. A
    // search that could not run must not let the secrets through as if none were found.
    if (settings.autoRedact) {
        // An empty callback counts as a failed search, so leaving it out while redaction is on
        // refuses the capture.
        SensitiveSearch search = sensitiveBoxes
            ? sensitiveBoxes(image)
            : SensitiveSearch{{}, QCoreApplication::translate("glimso::Pipeline", "no text recognizer")};
        if (!search.error.isEmpty()) {
            if (error) *error = redactionUnavailable(search.error);
            return QImage();
        }
        std::vector<Annotation> marks;
        for (const Rect& box : search.boxes)
            marks.push_back({AnnotationKind::blur, box.origin(), {box.maxX(), box.maxY()},
                             kMarkRed, 4, {}});
        if (!marks.empty()) image = AnnotationRenderer::render(image, marks, std::nullopt);
    }

    if (context.focus) {
        if (const auto focus = focusInPixels(image.size(), context.captureRect, *context.focus)) {
            // The focus was computed for this size, so the highlight is given it too, whatever the
            // spotlight returns.
            const QSize before = image.size();
            if (settings.spotlight != SpotlightMode::off)
                image = Spotlight::render(image, *focus, settings.spotlight, settings.spotlightAmount);
            if (const auto mark =
                    Spotlight::highlightAnnotation(before, *focus, s, settings.autoHighlight))
                image = AnnotationRenderer::render(image, {*mark}, std::nullopt);
        }
    }

    image = DeviceFrame::render(image, settings.deviceFrame, s);
    if (settings.styleEnabled) image = StyleRenderer::render(image, s, settings.style);

    // Measured after frame and style, so the width limit covers whatever they add.
    return Scaling::resize(image, outputSize(image.size(), s, settings.outputScale, settings.maxWidth));
}

} // namespace Pipeline
} // namespace glimso
