#include "capture/text_reader.h"

#include "platform/platform.h"

#include <QCoreApplication>

namespace glimso {

namespace TextReader {

namespace {
QString unavailable()
{
    return QCoreApplication::translate("glimso::TextReader", "Text recognition is not available.");
}
} // namespace

TextRecognizer* recognizerOf(Platform&) { return nullptr; }

RecognizedText read(TextRecognizer* recognizer, const QImage&, std::optional<Point>)
{
    if (!recognizer) return {QString(), unavailable()};
    return {QString(), unavailable()};
}

SensitiveBoxes sensitiveBoxes(TextRecognizer* recognizer)
{
    return [recognizer](const QImage&) {
        SensitiveSearch search;
        if (!recognizer) search.error = unavailable();
        return search;
    };
}

} // namespace TextReader
} // namespace glimso
