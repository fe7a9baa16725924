/*
 * Turns the capture command's arguments into a checked request and carries requests and outcomes
 * across a process boundary as JSON. Parsing goes option by option and stops at the first fault
 * with a message for the user. Reading JSON applies its own checks and gives just an empty result
 * on a fault, without a reason. Both ways in share the small range and number helpers, and the
 * target names come from one table used for writing and reading, so the two directions agree.
 */
#include "app/capture_command.h"

#include "capture/image_format_path.h"

#include <QCommandLineParser>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cmath>

namespace glimso {

namespace {

// Far beyond any arrangement of displays; keeps absurd numbers out of the capture code.
constexpr double kMaxCoordinate = 1e6;

// The names are part of the format between processes: captureToJson looks them up by target and
// captureFromJson by name. A target without an entry would be written without a name and refused
// on reading.
constexpr std::array<std::pair<DirectCapture::Target, const char*>, 4> kTargetNames{{
    {DirectCapture::Target::screen, "screen"},
    {DirectCapture::Target::window, "window"},
    {DirectCapture::Target::region, "region"},
    {DirectCapture::Target::last, "last"},
}};

// Finiteness is tested as well as size, so infinities and NaN are refused; exactly one million, of
// either sign, still passes.
bool isCoordinate(double v) { return std::isfinite(v) && std::abs(v) <= kMaxCoordinate; }

bool isRegion(const Rect& r)
{
    return isCoordinate(r.x()) && isCoordinate(r.y()) && isCoordinate(r.width())
        && isCoordinate(r.height()) && r.width() > 0 && r.height() > 0;
}

// X,Y,W,H with a width and height above zero; X and Y may be negative (displays left of
// or above the first one).
std::optional<Rect> parseRegion(const QString& text)
{
    const auto v = parseRectNumbers(text);
    // The numbers are checked before a Rect is built, so refusal does not depend on how Rect
    // treats odd values.
    if (!v || !std::all_of(v->begin(), v->end(), isCoordinate)) return std::nullopt;
    if ((*v)[2] <= 0 || (*v)[3] <= 0) return std::nullopt;
    return Rect((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
}

// Both ends of the range are allowed. Spaces around the number are ignored, but "1.5", an empty
// text or a number too large for int fails in toInt.
std::optional<int> parseWholeNumber(const QString& text, int min, int max)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < min || n > max) return std::nullopt;
    return n;
}

// A whole JSON number within [min, max].
std::optional<int> wholeNumber(const QJsonValue& value, int min, int max)
{
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    // The range is tested before the cast, because converting a double that does not fit into int
    // is undefined. 3.0 gives 3, while 3.5 differs from its floor and is refused.
    if (d != std::floor(d) || d < min || d > max) return std::nullopt;
    return int(d);
}

// The path must be absolute because a relative one would be resolved against the reading process's
// own folder, not the one the command was run in.
bool isOutputPath(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path) && ImageEncoders::formatForPath(path).has_value();
}

// Lets a parser report and leave in a single return; a caller that doesn't want the message passes
// null.
std::optional<DirectCapture> refuse(QString* error, const QString& message)
{
    if (error) *error = message;
    return std::nullopt;
}

} // namespace

std::optional<std::array<double, 4>> parseRectNumbers(const QString& text)
{
    const QStringList parts = text.split(u',');
    // Empty parts are kept by split, so "1,2,,4" has four parts and fails at the empty one, while
    // "1,2,3" fails here.
    if (parts.size() != 4) return std::nullopt;
    std::array<double, 4> v{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[std::size_t(i)] = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v[std::size_t(i)])) return std::nullopt;
    }
    return v;
}

// Fills a request from the options, leaving the defaults of DirectCapture for those not given. The
// error text is written only on refusal.
std::optional<DirectCapture> parseCaptureArguments(const QStringList& args, QString* error)
{
    QCommandLineParser parser;
    parser.addOption({"screen", "", "N"});
    parser.addOption({"window", ""});
    parser.addOption({"region", "", "X,Y,W,H"});
    parser.addOption({"last", ""});
    parser.addOption({"scroll", ""});
    parser.addOption({"delay", "", "S"});
    parser.addOption({{"o", "output"}, "", "FILE"});
    // Uses parse, not process, so a bad option comes back as an error and does not end the
    // program. The parser skips the first entry as the program name, so one is put in front.
    if (!parser.parse(QStringList{"glimso capture"} + args)) return refuse(error, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(error, "capture takes no argument " + parser.positionalArguments().first()
                                 + "; name the file with -o FILE");
    // Two tests, as each catches what the other misses. "--last --last" has no values but repeats
    // the name; "-o a.png --output b.png" uses two names, yet values gathers both files under
    // either.
    for (const QString& name : parser.optionNames())
        if (parser.optionNames().count(name) > 1 || parser.values(name).size() > 1)
            return refuse(error, "an option is given twice: " + name);

    DirectCapture request;
    int targets = 0;
    if (parser.isSet("screen")) {
        ++targets;
        // Same limits as in captureFromJson; a number accepted here but not there would be refused
        // by the receiver.
        const auto screen = parseWholeNumber(parser.value("screen"), 0, 1000);
        if (!screen) return refuse(error, "--screen takes a display number: 0, 1, …");
        request.target = DirectCapture::Target::screen;
        request.screen = *screen;
    }
    if (parser.isSet("window")) {
        ++targets;
        request.target = DirectCapture::Target::window;
    }
    if (parser.isSet("region")) {
        ++targets;
        const auto region = parseRegion(parser.value("region"));
        if (!region) return refuse(error, "--region takes X,Y,W,H in points, with W and H above 0");
        request.target = DirectCapture::Target::region;
        request.region = *region;
    }
    if (parser.isSet("last")) {
        ++targets;
        request.target = DirectCapture::Target::last;
    }
    // Counting is needed because each option overwrites request.target: with "--window --last" the
    // target alone would show just the last one.
    if (targets > 1) return refuse(error, "capture takes one of --screen, --window, --region and --last");
    if (parser.isSet("scroll")) {
        const bool area = request.target == DirectCapture::Target::region
                       || request.target == DirectCapture::Target::window;
        // No target at all is refused too, so scrolling never falls back on the default target.
        if (targets == 0 || !area) return refuse(error, "--scroll takes --region X,Y,W,H or --window");
        // A region of exactly the minimum size passes. A window's size isn't known here, so it is
        // not checked.
        if (request.target == DirectCapture::Target::region
            && (request.region.width() < kMinScrollWidth || request.region.height() < kMinScrollHeight))
            return refuse(error, "a scrolling capture needs a region of at least 40 x 80 points");
        request.scroll = true;
    }

    if (parser.isSet("delay")) {
        const auto delay = parseWholeNumber(parser.value("delay"), 0, kMaxCaptureDelaySeconds);
        if (!delay) return refuse(error, "--delay takes whole seconds from 0 to 60");
        request.delaySeconds = *delay;
    }
    if (parser.isSet("output")) {
        const QString file = parser.value("output");
        if (file.isEmpty() || !ImageEncoders::formatForPath(file))
            return refuse(error, "the output must end in .png, .jpg, .jpeg or .heic: " + file);
        // Made absolute while still in the user's folder, since the request may be carried out by
        // another process. In /home/u, "shots/../a.png" becomes /home/u/a.png.
        request.outputPath = QDir::cleanPath(QDir::current().absoluteFilePath(file));
    }
    return request;
}

// Writes the screen number or region only for the target that uses it, and scroll and output only
// when set.
QByteArray captureToJson(const DirectCapture& request)
{
    QJsonObject o;
    for (const auto& [target, name] : kTargetNames)
        if (target == request.target) o["target"] = name;
    if (request.target == DirectCapture::Target::screen) o["screen"] = request.screen;
    if (request.target == DirectCapture::Target::region) {
        const Rect& r = request.region;
        o["region"] = QJsonArray{r.x(), r.y(), r.width(), r.height()};
    }
    if (request.scroll) o["scroll"] = true;
    // Written even when 0, because the reader refuses a request without a delay.
    o["delay"] = request.delaySeconds;
    if (request.outputPath) o["output"] = *request.outputPath;
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<DirectCapture> captureFromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Bytes that are not valid JSON give an empty document, which is no object either, so this one
    // test covers both.
    if (!document.isObject()) return std::nullopt;
    const QJsonObject o = document.object();

    DirectCapture request;
    const QString targetName = o["target"].toString();
    const auto known = std::find_if(kTargetNames.begin(), kTargetNames.end(),
                                    [&](const auto& entry) { return targetName == QLatin1String(entry.second); });
    // A missing or non-text target reads as an empty string, matches no entry and is refused;
    // there is no default as on the command line.
    if (known == kTargetNames.end()) return std::nullopt;
    request.target = known->first;

    if (request.target == DirectCapture::Target::screen) {
        const auto screen = wholeNumber(o["screen"], 0, 1000);
        if (!screen) return std::nullopt;
        request.screen = *screen;
    }
    if (request.target == DirectCapture::Target::region) {
        const QJsonArray v = o["region"].toArray();
        // A missing region, or one that is not an array, reads as an empty array and stops here.
        if (v.size() != 4) return std::nullopt;
        for (const QJsonValue& n : v)
            if (!n.isDouble()) return std::nullopt;
        request.region = Rect(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble());
        // The raw width and height are tested besides the Rect, so a negative size is refused even
        // if Rect were to turn it positive.
        if (!isRegion(request.region) || v[2].toDouble() <= 0 || v[3].toDouble() <= 0) return std::nullopt;
    }
    if (o.contains("scroll")) {
        const bool area = request.target == DirectCapture::Target::region
                       || request.target == DirectCapture::Target::window;
        // False is accepted with any target; true needs a region or a window.
        if (!o["scroll"].isBool() || (o["scroll"].toBool() && !area)) return std::nullopt;
        request.scroll = o["scroll"].toBool();
    }
    // An absent delay is not a number, so wholeNumber refuses it.
    const auto delay = wholeNumber(o["delay"], 0, kMaxCaptureDelaySeconds);
    if (!delay) return std::nullopt;
    request.delaySeconds = *delay;
    if (o.contains("output")) {
        // An output that is present but unusable refuses the whole request; leaving it out is the
        // way to ask for no particular file.
        if (!o["output"].isString() || !isOutputPath(o["output"].toString())) return std::nullopt;
        request.outputPath = o["output"].toString();
    }
    return request;
}

QByteArray outcomeToJson(const DirectCaptureOutcome& outcome)
{
    const QJsonObject o{{"ok", outcome.ok}, {"path", outcome.path}, {"error", outcome.error}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Only ok is required to be there with the right type. A missing path or error reads as an empty
// string, so it does not spoil the outcome.
std::optional<DirectCaptureOutcome> outcomeFromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) return std::nullopt;
    const QJsonObject o = document.object();
    if (!o["ok"].isBool()) return std::nullopt;
    DirectCaptureOutcome outcome;
    outcome.ok = o["ok"].toBool();
    outcome.path = o["path"].toString();
    outcome.error = o["error"].toString();
    return outcome;
}

} // namespace glimso
