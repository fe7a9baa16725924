#pragma once

#include "core/geometry.h"
#include "style/annotation.h"

#include <QImage>
#include <QPainter>
#include <optional>
#include <vector>

// Draws marks over captures: for the pipeline (redaction, highlight) and the editor.
namespace glimso::AnnotationRenderer {

// The image with the marks drawn in list order, later over earlier, then cut to `crop`
// (image pixels, top-left origin; made integral and kept inside the image). A crop
// smaller than 2 × 2 pixels or covering the whole image is ignored. With no marks and
// no effective crop the result is the very same image; when no canvas can be made the
// marks are left out.
QImage render(const QImage& image, const std::vector<Annotation>& annotations,
              std::optional<Rect> crop = std::nullopt);

// Draws the marks with `painter`, whose user space is the pixels of `base`, the unmarked
// image (the editor's canvas may add a zoom). `pixelated` is a ready pixelated copy of
// `base` for blur marks, or null to make one on the first blur mark. Each mark is drawn
// between a save and a restore of the painter's state; marks whose points or size are
// not finite numbers are skipped.
void draw(QPainter& painter, const std::vector<Annotation>& annotations, const QImage& base,
          const QImage& pixelated = {});

// The image in square cells of `block` pixels (rounded to whole pixels, at least 1),
// anchored at the top-left corner; each cell takes the average colour of its pixels in
// the image. Null for a null image or a block that is not a number.
QImage pixelate(const QImage& image, double block);

// The next step number for a new badge: one more than the largest badge number, or 1.
// Badge texts that are not a base-10 integer (an optional sign, then digits) are skipped.
int nextBadgeNumber(const std::vector<Annotation>& annotations);

} // namespace glimso::AnnotationRenderer
