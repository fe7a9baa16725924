/*
 * Reads the text in an image and prints it plain or as JSON. runTextCommand does the whole job in
 * the calling thread: it checks the arguments, loads the image, runs the recognizer and narrows
 * the text to one paragraph when a point is given. runTextCommandInBackground runs the same
 * function on a pool thread, with strings in place of the output streams, and hands the collected
 * reply back to the context's thread.
 */
#include "app/text_command.h"

#include "app/command_line.h"
#include "core/regular_file.h"
#include "capture/image_file.h"
#include "platform/text_recognizer.h"
#include "text/ocr.h"
#include "text/ocr_text.h"

#include <QCommandLineParser>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <new>

namespace glimso {

namespace {

std::optional<Point> parsePoint(const QString& text)
{
    // Empty parts are kept by split, so "10,,20" has three parts and is refused, as is "10".
    // Blanks around a number are allowed.
    const QStringList parts = text.split(u',');
    if (parts.size() != 2) return std::nullopt;
    bool okX = false, okY = false;
    const double x = parts[0].trimmed().toDouble(&okX);
    const double y = parts[1].trimmed().toDouble(&okY);
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return Point{x, y};
}

QJsonObject lineObject(const RecognizedLine& line)
{
    return QJsonObject{{"text", line.text},
                       {"x", line.rect.x()},
                       {"y", line.rect.y()},
                       {"width", line.rect.width()},
                       {"height", line.rect.height()}};
}

} // namespace

int runTextCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, TextRecognizer& recognizer)
{
    QCommandLineParser parser;
    parser.addPositionalArgument("IMAGE", "image to read");
    parser.addOption({"at", "the pixel whose paragraph is wanted", "X,Y"});
    parser.addOption({"json", "print the lines with their rectangles as JSON"});
    if (!parser.parse(QStringList{"glimso text"} + arguments))
        return CommandLine::usage(err, parser.errorText());
    if (parser.positionalArguments().size() != 1)
        return CommandLine::usage(err, QStringLiteral("text takes one image file and optional --at X,Y and --json"));
    std::optional<Point> point;
    if (parser.isSet("at")) {
        point = parsePoint(parser.value("at"));
        if (!point) return CommandLine::usage(err, QStringLiteral("--at takes X,Y in the image's pixels"));
    }

    const QString input = parser.positionalArguments().first();
    // A 20000 x 20000 screenshot reads.
    const ImageFile::Read read = ImageFile::read(input, true, 20000.0 * 20000.0 * 1.25);
    if (!read.ok()) {
        err << "glimso: " << read.message(input) << "\n";
        return read.problem == ImageFile::Problem::noMemory ? CommandLine::exitFailure : CommandLine::exitUsage;
    }
    const QImage& image = read.image;

    const Recognition recognition = OCR::recognize(recognizer, image, false);
    if (!recognition.ok()) {
        err << "glimso: " << recognition.error << "\n";
        return CommandLine::exitFailure;
    }
    QString text = OCRText::join(recognition.lines);
    if (point) {
        // When no paragraph is found at the point, the text of the whole image stays as the
        // answer.
        if (std::optional<QString> paragraph = OCRText::paragraph(*point, recognition.lines)) text = *paragraph;
    }
    if (parser.isSet("json")) {
        QJsonArray lines;
        // The lines cover the whole image even with --at; only "text" is narrowed to the
        // paragraph.
        for (const RecognizedLine& line : recognition.lines) lines.append(lineObject(line));
        out << QJsonDocument(QJsonObject{{"text", text}, {"lines", lines}}).toJson(QJsonDocument::Indented);
        return CommandLine::exitOk;
    }
    // An image without text prints nothing, not even an empty line, and still succeeds.
    if (!text.isEmpty()) out << text << "\n";
    return CommandLine::exitOk;
}

// The recognizer is captured by reference and must outlive the task, whereas the arguments are
// copied. `done` runs later through the event loop of the context's thread, so that thread needs
// one; with a null context it is not called.
void runTextCommandInBackground(const QStringList& arguments, TextRecognizer& recognizer, QObject* context,
                                std::function<void(const TextReply&)> done)
{
    // Becomes null when the context is destroyed, so a reply with nobody left to receive it is
    // dropped.
    QPointer<QObject> target(context);
    QThreadPool::globalInstance()->start([arguments, &recognizer, target, done = std::move(done)] {
        TextReply reply;
        try {
            QTextStream out(&reply.out), err(&reply.err);
            reply.exitCode = runTextCommand(arguments, out, err, recognizer);
        } catch (const std::bad_alloc&) {
            // Replaces the whole reply, so output written before memory ran out is not delivered
            // as if it were complete. The exception is caught here because it must not leave the
            // pool's task.
            reply = TextReply{CommandLine::exitFailure, QString(),
                              QStringLiteral("glimso: Not enough memory to recognise the text.\n")};
        }
        if (target) QMetaObject::invokeMethod(target, [done, reply] { done(reply); }, Qt::QueuedConnection);
    });
}

} // namespace glimso
