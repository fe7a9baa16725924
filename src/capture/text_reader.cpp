/*
 * Connects captures to the platform's text recognizer and repackages its results. A missing
 * recognizer is an ordinary case: both entry points then return a translated error with no text or
 * boxes.
 */
#include "capture/text_reader.h"

#include "platform/platform.h"
#include "text/ocr.h"

#include <QCoreApplication>

namespace glimso {

namespace TextReader {

namespace {
QString noRecognizer()
{
    return QCoreApplication::translate("glimso::TextReader", "This Glimso has no text recognizer.");
}
} // namespace

TextRecognizer* recognizerOf(Platform& platform) { return platform.textRecognizer.get(); }

RecognizedText read(TextRecognizer* recognizer, const QImage& image, std::optional<Point> point)
{
    if (!recognizer) return {QString(), noRecognizer()};
    OCR::TextResult result = OCR::text(*recognizer, image, point);
    return {std::move(result.text), std::move(result.error)};
}

SensitiveBoxes sensitiveBoxes(TextRecognizer* recognizer)
{
    // The returned function keeps the bare pointer, so the recognizer must outlive it. The null
    // test runs on each call, making the function valid to create without one.
    return [recognizer](const QImage& image) {
        if (!recognizer) return SensitiveSearch{{}, noRecognizer()};
        OCR::BoxesResult found = OCR::sensitiveBoxes(*recognizer, image);
        return SensitiveSearch{std::move(found.boxes), std::move(found.error)};
    };
}

} // namespace TextReader
} // namespace glimso
