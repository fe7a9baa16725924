#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace glimso {

struct FrameSymbol;

// What the crash handler writes at the moment of a crash, in a form it can write with
// nothing but write(2): the signal, the faulting address, the crashing thread's return
// addresses, an uncaught exception's message and the process's memory map. The next
// start turns it into a report in the two-part JSON format that CrashSummary reads.
struct CrashRecord {
    int signal = 0;
    quint64 address = 0;
    std::vector<quint64> frames;
    QString message; // an uncaught C++ exception's what(), when that ended the run
    QByteArray maps; // /proc/self/maps at the crash

    // Nothing for a record cut short before its signal (a crash while writing it).
    static std::optional<CrashRecord> parse(const QByteArray& raw);

    // Who crashed, for the report's header.
    struct Identity {
        QString appName;
        QString bundleID;
        QString appVersion;
        QString build;
        QString osVersion;
    };
    // Names the function a return address lies in, when it can.
    using SymbolLookup = std::function<std::optional<FrameSymbol>(quint64 address)>;
    // The report: a header line, then the body. Module names only, never their paths.
    QByteArray toIps(const Identity& identity, const QDateTime& when, const SymbolLookup& symbolFor = {}) const;
};

namespace CrashSignals {
// "SIGSEGV" for 11; "SIGNAL 99" for what is not one of the handled signals.
QString name(int signal);
// The system's description, "Segmentation fault" for 11.
QString description(int signal);
} // namespace CrashSignals

} // namespace glimso
