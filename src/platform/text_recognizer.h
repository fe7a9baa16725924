#pragma once

#include "core/geometry.h"

#include <QImage>
#include <QString>
#include <vector>

namespace glimso {

// One character the recognizer placed: where it lies in its line's text, in UTF-16 code
// units, and its box in the image's pixels (top-left origin).
struct RecognizedSymbol {
    qsizetype location = 0;
    qsizetype length = 0;
    Rect rect;
    friend bool operator==(const RecognizedSymbol&, const RecognizedSymbol&) = default;
};

// One line of recognised text and its rectangle in the pixels of the image that was
// recognised, origin at the top-left corner, y growing downwards. `symbols`, in text order,
// give the boxes of the line's characters (not of the spaces between words); a recognizer
// that cannot place characters leaves it empty, and OCR then estimates a range's box from
// the line's.
struct RecognizedLine {
    QString text;
    Rect rect;
    std::vector<RecognizedSymbol> symbols;
};

// What one recognition gave: the lines in the recognizer's order, or, when the recognizer
// could not run at all, why not (`error`, naming the missing package). A recognition that
// runs and finds nothing is no error: no lines and an empty `error`.
struct Recognition {
    std::vector<RecognizedLine> lines;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The machine's text recognizer. Every operation may be called from several threads at
// once; recognitions run in parallel up to `concurrency()`, further calls wait their turn.
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;

    // Recognises the text of an image of any size and format. `fast` trades accuracy for
    // time; every caller in Glimso passes false (accurate). Blocks for as long as the
    // recognition takes (up to seconds).
    virtual Recognition recognize(const QImage& image, bool fast) = 0;

    // Gets one engine ready on a background thread so that the first recognition does not
    // pay for starting it. Returns at once; calling it again does nothing more.
    virtual void warmUp() {}

    // Empty when the recognizer can run; otherwise the message a failed recognition would
    // give. May start an engine (blocks until it has started).
    virtual QString unavailableReason() = 0;

    // How many recognitions usefully run at once (one engine per core at most).
    virtual int concurrency() const = 0;

    // The languages later recognitions read, as Tesseract codes joined by "+" ("tur+eng");
    // recognitions under way finish in the languages they began with. A recognizer that
    // cannot choose ignores it.
    virtual void setLanguages(const QString& languages) { (void)languages; }
};

} // namespace glimso
