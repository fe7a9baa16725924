/*
 * Puts one image file through the capture pipeline and writes the result to another file. The
 * output name and the scale are checked before the input is read; the rectangles come after,
 * because the default region is worked out from the image's size. Image, context and settings then
 * go to Pipeline::process, and Saver writes what comes back. Messages go to err and the output
 * path alone to out, so a script can use out as it is.
 */
#include "app/process_command.h"

#include "app/capture_command.h"
#include "app/command_line.h"
#include "capture/image_encoders.h"
#include "capture/image_file.h"
#include "capture/pipeline.h"
#include "capture/saver.h"
#include "capture/text_reader.h"
#include "core/regular_file.h"
#include "platform/tesseract/tesseract_recognizer.h"
#include "core/image.h"
#include "settings/app_settings.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cmath>

namespace glimso {

namespace {

std::optional<Rect> parseRect(const QString& text)
{
    const auto v = parseRectNumbers(text);
    if (!v) return std::nullopt;
    return Rect((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
}

// The command runs without the desktop's services: it starts a recognizer of its own,
// only when redaction needs one.
TextRecognizer* processRecognizer()
{
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // after this function and a run without redaction never constructs one.
    static TesseractRecognizer recognizer;
    return &recognizer;
}

int refuse(QTextStream& err, const QString& message)
{
    err << "glimso: " << message << "\n";
    return CommandLine::exitUsage;
}

} // namespace

int runProcessCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                      AppSettings& settings)
{
    QCommandLineParser parser;
    parser.addPositionalArgument("IN", "image to process");
    parser.addOption({{"o", "output"}, "file to write", "OUT"});
    parser.addOption({"scale", "pixels per point of the capture", "S", "1"});
    parser.addOption({"capture-rect", "the captured region in points", "X,Y,W,H"});
    parser.addOption({"focus", "the picked element in points", "X,Y,W,H"});
    // parse() expects the program's name as the first entry, so one is put in front. It reports a
    // bad option by returning false, which leaves the exit code to this function.
    if (!parser.parse(QStringList{"glimso process"} + arguments)) return refuse(err, parser.errorText());
    if (parser.positionalArguments().size() != 1 || !parser.isSet("output"))
        return refuse(err, "process takes IN -o OUT");

    const QString input = parser.positionalArguments().first();
    const QString output = parser.value("output");
    bool scaleOk = false;
    const double scale = parser.value("scale").toDouble(&scaleOk);
    if (!scaleOk || !std::isfinite(scale) || scale <= 0) return refuse(err, "--scale takes a positive number");
    const auto format = ImageEncoders::formatForPath(output);
    if (!format) return refuse(err, "the output must end in .png, .jpg, .jpeg or .heic: " + output);

    const ImageFile::Read read = ImageFile::read(input, false);
    if (!read.ok()) {
        err << "glimso: " << read.message(input) << "\n";
        return read.problem == ImageFile::Problem::noMemory ? CommandLine::exitFailure : CommandLine::exitUsage;
    }
    const QImage& image = read.image;

    CaptureContext context;
    context.scale = scale;
    // Without --capture-rect the region is the whole image in points: 2880 x 1800 pixels at scale
    // 2 become 1440 x 900.
    context.captureRect = Rect(0, 0, image.width() / scale, image.height() / scale);
    if (parser.isSet("capture-rect")) {
        const auto rect = parseRect(parser.value("capture-rect"));
        if (!rect || rect->isEmpty()) return refuse(err, "--capture-rect takes X,Y,W,H with a size");
        context.captureRect = *rect;
    }
    if (parser.isSet("focus")) {
        const auto focus = parseRect(parser.value("focus"));
        // Unlike the capture rectangle, a focus without a size is let through; only text that does
        // not parse is refused.
        if (!focus) return refuse(err, "--focus takes X,Y,W,H");
        context.focus = *focus;
    }

    const PipelineSettings pipeline = PipelineSettings::from(settings);
    QString refused;
    const QImage result = Pipeline::process(
        image, context, pipeline,
        pipeline.autoRedact ? TextReader::sensitiveBoxes(processRecognizer()) : SensitiveBoxes{}, &refused);
    // A null image is the pipeline's failure. The reason it left in `refused` is printed when
    // there is one, otherwise a general message naming the input.
    if (result.isNull()) {
        err << "glimso: " << (refused.isEmpty() ? QStringLiteral("could not process ") + input : refused) << "\n";
        return CommandLine::exitFailure;
    }
    if (const auto written = Saver::writeFileAt(result, output, *format, settings.lossyQuality()); !written.ok()) {
        err << "glimso: could not write " << output << ": " << written.error().description() << "\n";
        return CommandLine::exitFailure;
    }
    out << output << "\n";
    return CommandLine::exitOk;
}

} // namespace glimso
