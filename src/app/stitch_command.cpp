/*
 * Joins frames of a scrolled page into one tall image. All frames are loaded and checked for equal
 * width first; then each is matched with the one before it, which gives one offset per accepted
 * pair, and Stitcher builds the image from the accepted frames and those offsets. A frame that
 * cannot follow ends the join early, while repeating content or a failed first pair ends the
 * command. The offsets are printed only once the image is written, so a failed run leaves out
 * empty.
 */
#include "app/stitch_command.h"

#include "app/command_line.h"
#include "capture/image_encoders.h"
#include "capture/image_file.h"
#include "capture/saver.h"
#include "core/image.h"
#include "scroll/frame_match.h"
#include "core/regular_file.h"
#include "scroll/row_signature.h"
#include "scroll/scroll_capture.h"
#include "scroll/stitcher.h"

#include <QCommandLineParser>

namespace glimso {

namespace {

int refuse(QTextStream& err, const QString& message)
{
    err << "glimso: " << message << "\n";
    return CommandLine::exitUsage;
}

// Contains an arrow outside ASCII, which is why it is decoded with fromUtf8 where it is printed.
const char* noMatchMessage = "The scrolled frames did not match. Pick only the scrolling content (press ↓ in the "
                             "overlay), not the whole window with its toolbar.";

} // namespace

int runStitchCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, double lossyQuality)
{
    QCommandLineParser parser;
    parser.addPositionalArgument("FRAME", "frames, top of the page first");
    parser.addOption({{"o", "output"}, "file to write", "OUT"});
    parser.addOption({"expected", "the expected offset between frames, in rows", "N"});
    if (!parser.parse(QStringList{"glimso stitch"} + arguments)) return refuse(err, parser.errorText());
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty() || !parser.isSet("output")) return refuse(err, "stitch takes FRAME... -o OUT");
    const QString output = parser.value("output");
    const auto format = ImageEncoders::formatForPath(output);
    if (!format) return refuse(err, "the output must end in .png, .jpg, .jpeg or .heic: " + output);
    // Stays empty without --expected, which is different from an expected offset of 0.
    std::optional<int> expected;
    if (parser.isSet("expected")) {
        bool ok = false;
        expected = parser.value("expected").toInt(&ok);
        if (!ok || *expected < 0) return refuse(err, "--expected takes a whole number of rows, 0 or more");
    }

    // Every file is read before any matching, so an unreadable last frame fails the command even
    // if the join would have ended earlier.
    std::vector<QImage> frames;
    for (const QString& file : files) {
        ImageFile::Read read = ImageFile::read(file, false);
        if (!read.ok()) {
            err << "glimso: " << read.message(file) << "\n";
            return read.problem == ImageFile::Problem::noMemory ? CommandLine::exitFailure : CommandLine::exitUsage;
        }
        QImage frame = std::move(read.image);
        // Only the width is compared here, with the first frame. A frame of another height gets
        // past this point and is dealt with in the matching loop.
        if (!frames.empty() && frame.width() != frames.front().width())
            return refuse(err, QStringLiteral("%1 is %2 pixels wide, %3 is %4: frames must be of one width")
                                   .arg(file).arg(frame.width()).arg(files.first()).arg(frames.front().width()));
        frames.push_back(std::move(frame));
    }

    // As in a scrolling capture: only the previous frame's signature is kept.
    std::vector<int> offsets;
    // There is at least one frame here, because an empty file list was refused above.
    RowSignature previous = RowSignature::of(frames.front());
    // Counts the accepted frames and is also the index of the next one to try. If frames[3] is
    // rejected, it stays 3: frames 0 to 2 are kept, with two offsets.
    std::size_t joined = 1;
    for (; joined < frames.size(); ++joined) {
        const QImage& frame = frames[joined];
        RowSignature signature = RowSignature::of(frame);
        // Empty means no match and 0 means the picture did not move. Frames of different heights
        // are not judged at all, so they count as no match.
        std::optional<int> offset;
        bool repeats = false;
        if (frame.height() == frames[joined - 1].height()) {
            // As in a scrolling capture: the signatures first, the pixels where they cannot
            // tell (lines that differ in a digit, content that repeats).
            const FrameMatch::Verdict verdict =
                FrameMatch::judge({previous.bytes, frames[joined - 1]}, {signature.bytes, frame}, frame.height(),
                                  expected, frame.height(), ScrollCapture::kMinOverlap, ScrollCapture::kTolerance);
            if (verdict.kind == FrameMatch::Verdict::Kind::moved) offset = verdict.offset;
            if (verdict.kind == FrameMatch::Verdict::Kind::still) offset = 0;
            repeats = verdict.kind == FrameMatch::Verdict::Kind::ambiguous;
        }
        // Repeating content stops the command at any pair and nothing is written, unlike a later
        // mismatch, which keeps the frames joined so far.
        if (repeats) {
            err << "glimso: " << files[int(joined) - 1] << ", " << files[int(joined)]
                << ": the content repeats itself, so how far it moved cannot be told; give --expected\n";
            return CommandLine::exitFailure;
        }
        // With no match in the first pair there is nothing to join. Two first frames that show the
        // same do not stop here; the next check ends the loop with only the first one kept.
        if (!offset && joined == 1) {
            err << "glimso: " << files[0] << ", " << files[1] << ": " << QString::fromUtf8(noMatchMessage) << "\n";
            return CommandLine::exitFailure;
        }
        if (!offset || *offset == 0) {
            err << "glimso: " << files[int(joined)]
                << (offset ? " shows the same as the frame before it" : " does not match the frame before it")
                << "; the frames before it are joined\n";
            break;
        }
        // Added only for an accepted frame, together with the new signature, so there is always
        // one offset fewer than accepted frames.
        offsets.push_back(*offset);
        previous = std::move(signature);
    }
    // Drops the rejected frame and those after it, so that the frames agree with the offsets.
    frames.resize(joined);

    const auto image = Stitcher::stitch(frames, offsets);
    if (!image) {
        err << "glimso: the joined image would be too large\n";
        return CommandLine::exitFailure;
    }
    if (const auto written = Saver::writeFileAt(*image, output, *format, lossyQuality); !written.ok()) {
        err << "glimso: could not write " << output << ": " << written.error().description() << "\n";
        return CommandLine::exitFailure;
    }
    for (int offset : offsets) out << offset << "\n";
    return CommandLine::exitOk;
}

} // namespace glimso
