/*
 * Paints marks over an image and works out the number for the next badge. render draws on a copy,
 * through the same draw that callers with their own painter use, and crops last, so marks are
 * placed in the coordinates of the uncropped image. One MarkCanvas serves all marks of a draw
 * call, which lets blur marks share a pixelated copy. Failures fall back to the image as it was
 * before the failing step.
 */
#include "style/annotation_renderer.h"

#include "core/image.h"
#include "style/annotation_marks.h"

#include <climits>
#include <cmath>

namespace glimso::AnnotationRenderer {

namespace {

bool isFinite(const Rect& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height());
}

QImage cropped(const QImage& image, const Rect& crop)
{
    // Infinite or NaN sides could not be converted to int below.
    if (!isFinite(crop)) return image;
    const Rect whole(0, 0, image.width(), image.height());
    const Rect r = crop.integral().intersected(whole);
    if (r.isNull() || r.width() < 2 || r.height() < 2 || r == whole) return image;
    const QImage cut = image.copy(int(r.x()), int(r.y()), int(r.width()), int(r.height()));
    return cut.isNull() ? image : cut;
}

std::optional<int> badgeNumber(const QString& text)
{
    qsizetype digits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (i == 0 && (ch == QLatin1Char('+') || ch == QLatin1Char('-'))) continue;
        // Only ASCII digits pass, so spaces or other scripts' digits disqualify the text, and
        // toInt is left to catch numbers out of range.
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
        ++digits;
    }
    // Empty text or a lone sign gets this far without a digit.
    if (digits == 0) return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

void draw(QPainter& painter, const std::vector<Annotation>& annotations, const QImage& base,
          const QImage& pixelated)
{
    MarkCanvas canvas(painter, base, pixelated);
    for (const Annotation& mark : annotations) {
        if (!glimso::isFinite(mark)) continue;
        const auto drawMark = AnnotationMarks::drawerFor(mark.kind);
        if (!drawMark) continue;
        painter.save();
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        drawMark(canvas, mark);
        painter.restore();
    }
}

QImage render(const QImage& image, const std::vector<Annotation>& annotations, std::optional<Rect> crop)
{
    QImage result = image;
    if (!annotations.empty()) {
        const QImage base = toImageFormat(image);
        // Magnifiers and blur marks read `base` while the canvas is being painted, so the two must
        // not share pixels.
        QImage canvas = base.copy();
        if (!canvas.isNull()) {
            QPainter painter(&canvas);
            if (painter.isActive()) {
                draw(painter, annotations, base);
                // Painting ends before `result` takes a share of the canvas.
                painter.end();
                result = canvas;
            }
        }
    }
    return crop ? cropped(result, *crop) : result;
}

int nextBadgeNumber(const std::vector<Annotation>& annotations)
{
    std::optional<int> largest;
    for (const Annotation& a : annotations) {
        if (a.kind != AnnotationKind::badge) continue;
        // Starting from no value instead of 0 lets negative badges count: a single "-3" is
        // followed by -2, not 1.
        if (const auto n = badgeNumber(a.text); n && (!largest || *n > *largest)) largest = n;
    }
    if (!largest) return 1;
    // A number at the very top of the range cannot be followed; it repeats.
    return *largest == INT_MAX ? INT_MAX : *largest + 1;
}

} // namespace glimso::AnnotationRenderer
