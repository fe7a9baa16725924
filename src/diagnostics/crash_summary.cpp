/*
 * Turns the text of an `.ips` crash report into a redacted CrashSummary, and that summary into the
 * lines of a problem report. Parsing splits the text at its first line feed, reads a JSON object
 * from each side and gives up only when one of these or the thread list has the wrong shape; other
 * missing or mistyped parts leave their fields empty. Image names are collected before any frames,
 * because frames refer to them by index. Text taken from the report is redacted as it is copied,
 * so the output step joins the fields as they are.
 */
#include "diagnostics/crash_summary.h"

#include "diagnostics/current_user.h"
#include "diagnostics/redactor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <functional>
#include <limits>

namespace glimso {

namespace {

// One object of JSON. A report may carry plain text after its body's object (some tools
// append a system profile): what follows a complete object is ignored.
std::optional<QJsonObject> objectOf(const QByteArray& json)
{
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The error's offset marks where the extra text begins, so a second parse of the bytes before
    // it yields the object alone. Any other error still rejects the text.
    if (error.error == QJsonParseError::GarbageAtEnd && error.offset > 0)
        document = QJsonDocument::fromJson(json.left(error.offset), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

QString text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// A JSON number that is a whole number within range; JSON has no integer type of its own.
std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    // Doubles hold every whole number up to 2^53, about 9.007e15, so below this limit the
    // conversion is exact. 4.5 fails the floor test and 1e16 the range test.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
    return qint64(d);
}

QString fixedWidth(const QString& text, int width)
{
    // Longer text is cut as well as shorter text padded, which keeps the columns aligned.
    return text.left(width).leftJustified(width, u' ');
}

// Every text of a report that goes into a draft passes the redactor: a report is written
// by whatever crashed, and its symbols, queue names and exception texts may hold paths,
// addresses or keys as well as its messages.
using Clean = std::function<QString(const QString&)>;

// `images` must already be redacted: only the symbols pass through `clean` here.
QStringList frameLines(const QJsonArray& frames, const QStringList& images, const Clean& clean)
{
    QStringList lines;
    for (qsizetype i = 0; i < frames.size() && i < CrashFrames::maxFrames; ++i) {
        const QJsonObject frame = frames.at(i).toObject();
        QString image = QStringLiteral("???");
        if (const auto index = integer(frame.value(QLatin1String("imageIndex")));
            index && *index >= 0 && *index < images.size())
            image = images.at(*index);
        QString location;
        // With a symbol "run" and a symbolLocation of 12 the location is "run + 12"; without a
        // symbol, an imageOffset of 4096 gives "+ 4096". A missing or fractional number counts as
        // 0.
        if (frame.value(QLatin1String("symbol")).isString())
            location = clean(frame.value(QLatin1String("symbol")).toString()) + QStringLiteral(" + ")
                       + QString::number(integer(frame.value(QLatin1String("symbolLocation"))).value_or(0));
        else
            location = QStringLiteral("+ ")
                       + QString::number(integer(frame.value(QLatin1String("imageOffset"))).value_or(0));
        lines << CrashFrames::line(int(i), image, location);
    }
    return lines;
}

bool allObjects(const QJsonArray& array)
{
    // An empty array passes, so a report with no threads at all is still parsed.
    for (const QJsonValue& v : array)
        if (!v.isObject()) return false;
    return true;
}

QString joined(const QStringList& parts, const QString& separator)
{
    // Null parts go together with their separator: "A", null and "B" joined by a blank give "A B",
    // not two blanks in a row.
    QStringList present;
    for (const QString& p : parts)
        if (!p.isNull()) present << p;
    return present.join(separator);
}

} // namespace

QString CrashFrames::line(int index, const QString& image, const QString& location)
{
    // The location starts after 3 + 1 + 28 + 1 = 33 characters, whatever the length of the image
    // name.
    return fixedWidth(QString::number(index), 3) + u' ' + fixedWidth(image, 28) + u' ' + location;
}

std::optional<CrashSummary> CrashSummary::parse(const QString& ips, const QString& userName, const QString& home)
{
    const qsizetype newline = ips.indexOf(u'\n');
    if (newline < 0) return std::nullopt;
    const auto header = objectOf(ips.left(newline).toUtf8());
    if (!header) return std::nullopt;
    const auto body = objectOf(ips.mid(newline + 1).toUtf8());
    if (!body) return std::nullopt;
    const QJsonValue threadsValue = body->value(QLatin1String("threads"));
    if (!threadsValue.isArray() || !allObjects(threadsValue.toArray())) return std::nullopt;
    const QJsonArray threads = threadsValue.toArray();

    // Holds references to `userName` and `home`, so it must not outlive this call.
    const Clean clean = [&](const QString& t) { return t.isEmpty() ? t : Redactor::redact(t, userName, home); };
    CrashSummary s;
    s.appName = clean(text(*header, "app_name"));
    // The older key is read only when "app_name" is not a string; an empty "app_name" stays empty.
    if (!header->value(QLatin1String("app_name")).isString()) s.appName = clean(text(*header, "name"));
    s.bundleID = clean(text(*header, "bundleID"));
    s.appVersion = clean(text(*header, "app_version"));
    s.build = clean(text(*header, "build_version"));
    s.osVersion = clean(text(*header, "os_version"));
    s.timestamp = clean(text(*body, "timestamp"));
    s.modelCode = clean(text(*body, "modelCode"));

    if (const QJsonValue e = body->value(QLatin1String("exception")); e.isObject()) {
        const QJsonObject o = e.toObject();
        const QJsonValue signal = o.value(QLatin1String("signal"));
        // Joined first and redacted as one text, for example "EXC_CRASH (SIGABRT)" from a type and
        // a signal without a subtype.
        s.exception = clean(joined({o.value(QLatin1String("type")).isString() ? text(o, "type") : QString(),
                                    signal.isString() ? u'(' + signal.toString() + u')' : QString(),
                                    o.value(QLatin1String("subtype")).isString() ? text(o, "subtype") : QString()},
                                   QStringLiteral(" ")));
    }
    if (const QJsonValue t = body->value(QLatin1String("termination")); t.isObject()) {
        const QJsonObject o = t.toObject();
        s.termination = clean(joined({o.value(QLatin1String("namespace")).isString() ? text(o, "namespace") : QString(),
                                      o.value(QLatin1String("indicator")).isString() ? text(o, "indicator") : QString()},
                                     QStringLiteral(": ")));
    }

    QStringList images;
    if (const QJsonValue used = body->value(QLatin1String("usedImages")); used.isArray() && allObjects(used.toArray()))
        for (const QJsonValue& image : used.toArray()) {
            const QString name = clean(text(image.toObject(), "name"));
            images << (name.isEmpty() ? QStringLiteral("???") : name);
        }

    // The "faultingThread" number decides when it is a whole number; otherwise the first thread
    // marked "triggered" does, and failing that thread 0.
    qint64 crashed = 0;
    if (const auto faulting = integer(body->value(QLatin1String("faultingThread")))) {
        crashed = *faulting;
    } else {
        for (qsizetype i = 0; i < threads.size(); ++i)
            if (threads.at(i).toObject().value(QLatin1String("triggered")).toBool(false)) {
                crashed = i;
                break;
            }
    }
    // The index comes from the report and may lie outside the array. With 3 threads and a
    // "faultingThread" of 7, the thread's name and frames stay empty and the rest of the summary
    // is kept.
    if (crashed >= 0 && crashed < threads.size()) {
        const QJsonObject thread = threads.at(crashed).toObject();
        s.crashedThread = QString::number(crashed);
        if (thread.value(QLatin1String("queue")).isString())
            s.crashedThread += QStringLiteral(" (") + clean(text(thread, "queue")) + u')';
        s.frames = frameLines(thread.value(QLatin1String("frames")).toArray(), images, clean);
    }
    if (const QJsonValue bt = body->value(QLatin1String("lastExceptionBacktrace"));
        bt.isArray() && allObjects(bt.toArray()))
        s.exceptionBacktrace = frameLines(bt.toArray(), images, clean);

    if (const QJsonValue asi = body->value(QLatin1String("asi")); asi.isObject()) {
        const QJsonObject o = asi.toObject();
        QStringList keys = o.keys();
        keys.sort();
        for (const QString& key : keys) {
            const QJsonValue list = o.value(key);
            if (!list.isArray()) continue;
            const QJsonArray strings = list.toArray();
            // One entry that is not a string rules out the whole list under this key; the other
            // keys are still read.
            bool allStrings = true;
            for (const QJsonValue& v : strings) allStrings = allStrings && v.isString();
            if (!allStrings) continue;
            for (const QJsonValue& v : strings) s.messages << Redactor::redact(v.toString(), userName, home);
        }
    }
    return s;
}

std::optional<CrashSummary> CrashSummary::parse(const QString& ips)
{
    return parse(ips, CurrentUser::loginName(), CurrentUser::homePath());
}

QStringList CrashSummary::reportSection() const
{
    QStringList lines{QStringLiteral("== Crash ==")};
    if (!timestamp.isEmpty()) lines << QStringLiteral("When: ") + timestamp;
    // Both values go into a single `arg` call, so a "%2" inside the version text is not taken for
    // a placeholder.
    if (!appVersion.isEmpty()) lines << QStringLiteral("Crashed version: %1 (%2)").arg(appVersion, build);
    if (!exception.isEmpty()) lines << QStringLiteral("Exception: ") + exception;
    if (!termination.isEmpty()) lines << QStringLiteral("Termination: ") + termination;
    for (const QString& message : messages) lines << QStringLiteral("Message: ") + message;
    if (!exceptionBacktrace.isEmpty()) lines << QStringLiteral("Last exception backtrace:") << exceptionBacktrace;
    // Written unconditionally, unlike the lines above, so the section ends with a thread heading
    // even when there are no frames.
    lines << QStringLiteral("Crashed thread ") + crashedThread + u':' << frames;
    return lines;
}

} // namespace glimso
