/*
 * Reads the text a crashed run left behind into a record, and writes that record out as a two-part
 * JSON report. `parse` takes "key value" lines up to a line reading `maps` and keeps the bytes
 * after it untouched. `toIps` later splits those bytes into modules, so that an absolute address
 * becomes a module index and an offset that no longer depends on where the module was loaded.
 * Function names come from the lookup the caller passes in.
 */
#include "diagnostics/crash_record.h"

#include "diagnostics/crash_symbols.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <csignal>
#include <cstring>

namespace glimso {

namespace {

// The record's first line must equal this exactly; with one more character behind it, `parse`
// rejects the record.
constexpr char kMagic[] = "glimso-crash 1";

// Reads hex after "0x" and decimal otherwise: "0x1f" gives 31, while "1f", an empty text or a
// value beyond 64 bits gives nothing.
std::optional<quint64> number(const QByteArray& text)
{
    bool ok = false;
    const quint64 value = text.startsWith("0x") ? text.mid(2).toULongLong(&ok, 16) : text.toULongLong(&ok, 10);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

} // namespace

QString CrashSignals::name(int signal)
{
    switch (signal) {
    case SIGSEGV: return QStringLiteral("SIGSEGV");
    case SIGBUS: return QStringLiteral("SIGBUS");
    case SIGILL: return QStringLiteral("SIGILL");
    case SIGFPE: return QStringLiteral("SIGFPE");
    case SIGABRT: return QStringLiteral("SIGABRT");
    default: return QStringLiteral("SIGNAL %1").arg(signal);
    }
}

QString CrashSignals::description(int signal)
{
    // Numbers outside the system's signal range never reach `strsignal`. Its text may sit in a
    // buffer that the next call reuses, so it is copied into a QString at once.
    const char* text = signal > 0 && signal < NSIG ? strsignal(signal) : nullptr;
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("Unknown signal");
}

std::optional<CrashRecord> CrashRecord::parse(const QByteArray& raw)
{
    // The newlines on both sides make this match a whole line, not the word inside a message.
    // Without the marker all of the text counts as head and `maps` stays empty, so `toIps` finds
    // no modules.
    const qsizetype mapsAt = raw.indexOf("\nmaps\n");
    const QByteArray head = mapsAt < 0 ? raw : raw.left(mapsAt);
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty() || lines.first() != kMagic) return std::nullopt;
    CrashRecord record;
    bool hasSignal = false;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype space = line.indexOf(' ');
        // Only the first space separates key from value, so a message keeps its own spaces. A line
        // without a space holds no value and is passed over.
        if (space < 0) continue;
        const QByteArray key = line.left(space), value = line.mid(space + 1);
        if (key == "signal") {
            const auto n = number(value);
            // The last signal line decides: an unreadable one after a good one clears the flag
            // again. The range 1 to 127 also keeps the cast to int lossless.
            hasSignal = n && *n > 0 && *n < 128;
            if (hasSignal) record.signal = int(*n);
        } else if (key == "address") {
            record.address = number(value).value_or(0);
        } else if (key == "frame") {
            // Frames beyond 256 are dropped, which bounds the report however long the record is.
            if (const auto n = number(value); n && record.frames.size() < 256) record.frames.push_back(*n);
        } else if (key == "message") {
            record.message = QString::fromUtf8(value);
        }
    }
    if (!hasSignal) return std::nullopt;
    // 6 is the length of the marker with both its newlines, so the maps text starts at its first
    // line.
    if (mapsAt >= 0) record.maps = raw.mid(mapsAt + 6);
    return record;
}

QByteArray CrashRecord::toIps(const Identity& identity, const QDateTime& when, const SymbolLookup& symbolFor) const
{
    const std::vector<CrashMapping> mappings = executableMappings(maps);
    // One image per module, based where its file's offset 0 lies. Names only: a report
    // never carries a path.
    QStringList names;
    // Runs parallel to `names`: `bases[i]` belongs to `names[i]`, so the two must grow together.
    std::vector<quint64> bases;
    for (const CrashMapping& m : mappings)
        if (!names.contains(m.name())) {
            names << m.name();
            // A mapping that starts at 0x7f0000028000 with file offset 0x28000 gives the base
            // 0x7f0000000000.
            bases.push_back(m.start - m.offset);
        }

    QJsonArray frameList;
    for (quint64 address : frames) {
        QJsonObject frame;
        const auto in = std::find_if(mappings.begin(), mappings.end(),
                                     [address](const CrashMapping& m) { return address >= m.start && address < m.end; });
        if (in != mappings.end()) {
            // Always found, because the loop above entered the name of every mapping searched
            // here.
            const auto index = names.indexOf(in->name());
            frame.insert(QStringLiteral("imageIndex"), index);
            // With the base 0x7f0000000000, address 0x7f0000028f10 becomes 0x28f10, written as
            // 167696. JSON numbers are doubles here, exact for whole numbers up to 2^53.
            frame.insert(QStringLiteral("imageOffset"), double(address - bases[size_t(index)]));
        } else {
            frame.insert(QStringLiteral("imageOffset"), double(address));
        }
        // The lookup is empty by default, and calling an empty std::function would throw.
        if (symbolFor)
            if (const auto symbol = symbolFor(address)) {
                frame.insert(QStringLiteral("symbol"), symbol->name);
                frame.insert(QStringLiteral("symbolLocation"), double(symbol->offset));
            }
        frameList.append(frame);
    }
    QJsonArray images;
    // Must keep the order of `names`, since each frame's `imageIndex` counts into this list.
    for (const QString& n : names) images.append(QJsonObject{{QStringLiteral("name"), n}});

    const QJsonObject header{{QStringLiteral("app_name"), identity.appName},
                             {QStringLiteral("bundleID"), identity.bundleID},
                             {QStringLiteral("app_version"), identity.appVersion},
                             {QStringLiteral("build_version"), identity.build},
                             {QStringLiteral("os_version"), identity.osVersion}};
    // The record holds the crashing thread alone, so `threads` has one entry and `faultingThread`
    // is 0. The address is padded to 16 hex digits.
    QJsonObject body{
        {QStringLiteral("timestamp"), when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz t"))},
        {QStringLiteral("exception"),
         QJsonObject{{QStringLiteral("type"), QStringLiteral("EXC_CRASH")},
                     {QStringLiteral("signal"), CrashSignals::name(signal)},
                     {QStringLiteral("subtype"),
                      QStringLiteral("at 0x%1").arg(address, 16, 16, QLatin1Char('0'))}}},
        {QStringLiteral("termination"),
         QJsonObject{{QStringLiteral("namespace"), QStringLiteral("SIGNAL")},
                     {QStringLiteral("indicator"),
                      QStringLiteral("%1: %2").arg(CrashSignals::description(signal)).arg(signal)}}},
        {QStringLiteral("faultingThread"), 0},
        {QStringLiteral("threads"),
         QJsonArray{QJsonObject{{QStringLiteral("triggered"), true}, {QStringLiteral("frames"), frameList}}}},
        {QStringLiteral("usedImages"), images}};
    // An object of string lists is the shape CrashSummary::parse expects here; it redacts the
    // message when it reads the report.
    if (!message.isEmpty())
        body.insert(QStringLiteral("asi"), QJsonObject{{QStringLiteral("glimso"), QJsonArray{message}}});
    // The header must be compact: CrashSummary::parse splits the report at the first newline, and
    // CrashReporter::isGlimsoCrash searches for the bundle ID with no space after the colon.
    return QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n'
           + QJsonDocument(body).toJson(QJsonDocument::Indented);
}

} // namespace glimso
