#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace glimso {

// The compact, redacted summary of a crash report in the two-part JSON format (`.ips`:
// a header object on the first line, the body object after it) that goes into a problem
// report. Every field is empty when the report lacks it.
struct CrashSummary {
    QString appName;
    QString bundleID;
    QString appVersion;
    QString build;
    QString osVersion;
    QString timestamp;
    QString modelCode;
    QString exception;     // type, "(signal)", subtype
    QString termination;   // namespace: indicator
    QString crashedThread; // index, then " (queue)" when the thread has one
    QStringList frames;    // the crashed thread's first 40 frame lines
    QStringList exceptionBacktrace;
    QStringList messages; // application-specific information, redacted

    // Nothing when the text is not a report of the expected shape. Every text field is
    // redacted (`userName` and `home` scrubbed too); the frame lines' image names and
    // symbols as well. Pure; safe on any thread.
    static std::optional<CrashSummary> parse(const QString& ips, const QString& userName,
                                             const QString& home);
    // The same, for the user running Glimso.
    static std::optional<CrashSummary> parse(const QString& ips);

    // The crash section of a problem report: "== Crash ==" and the lines after it.
    QStringList reportSection() const;

    friend bool operator==(const CrashSummary&, const CrashSummary&) = default;
};

namespace CrashFrames {
// Frames listed at most, per thread or backtrace.
inline constexpr int maxFrames = 40;
// One frame line: the index in 3 columns, the image name in 28, the location.
QString line(int index, const QString& image, const QString& location);
} // namespace CrashFrames

} // namespace glimso
