#pragma once

#include "capture/pipeline.h"
#include "core/geometry.h"

#include <QImage>
#include <QString>
#include <optional>

namespace glimso {

class TextRecognizer;
struct Platform;

// What a text capture found: the text for the clipboard (empty when there was none), or
// why the recognizer could not run.
struct RecognizedText {
    QString text;
    QString error;
};

// The capture side of text recognition: the text of a picked area, and the search for
// sensitive text that automatic redaction blurs. Safe on any thread.
namespace TextReader {

TextRecognizer* recognizerOf(Platform& platform);

// The text of `image` laid out for reading, or the paragraph under `point` (image pixels)
// when there is one there.
RecognizedText read(TextRecognizer* recognizer, const QImage& image, std::optional<Point> point);

// The pipeline's search for e-mail addresses, phone numbers and keys in a capture.
SensitiveBoxes sensitiveBoxes(TextRecognizer* recognizer);

} // namespace TextReader
} // namespace glimso
