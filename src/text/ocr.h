#pragma once

#include "core/geometry.h"
#include "platform/text_recognizer.h"

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace glimso {

// The program's one gateway to the text recognizer (Part 6.1): text capture and the boxes
// of sensitive text for automatic redaction. Stateless; safe to call from several threads.
//
// Unlike the Part, a recognizer that cannot run is reported (`error`, naming the missing
// package), distinct from a recognition that ran and found nothing (empty result, empty
// error): with automatic redaction on, a capture must not pass unredacted because the
// recognizer could not start.
namespace OCR {

// The recognised lines of an image (Part 6.1 "recognize"); every caller passes fast = false.
Recognition recognize(TextRecognizer& recognizer, const QImage& image, bool fast = false);

struct TextResult {
    QString text;  // possibly empty
    QString error; // not empty: the recognizer could not run
    bool ok() const { return error.isEmpty(); }
};

// The text of a text capture (Part 6.1 "copyText" without the clipboard write, which the
// resident process makes): the paragraph under `point` (image pixels, top-left origin),
// or, without a point or when the point lies on no line, all the text, laid out by
// OCRText.join.
TextResult text(TextRecognizer& recognizer, const QImage& image, std::optional<Point> point = std::nullopt);

struct BoxesResult {
    std::vector<Rect> boxes; // whole pixels, top-left origin, margins included
    QString error;           // not empty: the recognizer could not run (boxes then empty)
    bool ok() const { return error.isEmpty(); }
};

// The boxes of e-mail addresses, phone numbers and API keys in an image, searched in
// overlapping tiles of at most 2000 x 1200 pixels (one whole-image pass when it fits),
// spread over the recognizer's engines. Tiles are views of the image, converted one at
// a time by the engine that takes them. In tile order, then line order, then match order.
BoxesResult sensitiveBoxes(TextRecognizer& recognizer, const QImage& image);

// --- the pure steps, for tests ------------------------------------------------------

// The sensitive boxes of one recognised tile (its lines in tile pixels).
std::vector<Rect> sensitiveBoxes(const std::vector<RecognizedLine>& lines);

// The box of the UTF-16 range [location, location + length) of a line from its symbols:
// the union of the boxes of the symbols the range touches. Nothing when it touches none,
// or when the union has no width or no height.
std::optional<Rect> exactBox(const RecognizedLine& line, qsizetype location, qsizetype length);

// The Part's estimate from the line's box: with n the line's grapheme clusters (at least
// 1), a those wholly before the range and m those it touches, (minX + W a / n, minY,
// W m / n, H).
Rect estimatedBox(const QString& text, const Rect& lineRect, qsizetype location, qsizetype length);

// The box grown by a quarter of its height left and right and a fifth top and bottom,
// made integral.
Rect withMargin(const Rect& box);

} // namespace OCR
} // namespace glimso
