#include "diagnostics/crash_handler.h"

#include "core/build_info.h"
#include "core/regular_file.h"
#include "diagnostics/crash_symbols.h"
#include "diagnostics/system_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <atomic>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <typeinfo>
#include <unistd.h>

namespace glimso::CrashHandler {

namespace {

constexpr const char* kRecordName = "pending.crash";
// SIGABRT is included because std::abort, and so an uncaught exception, ends in it.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 128;
constexpr size_t kMessageBytes = 1024;

int g_recordFd = -1;
int g_wrapperFrames = 0; // the leading frames that are backtrace()'s wrapper, not ours
std::atomic<int> g_entered{0};
char g_message[kMessageBytes] = {}; // an uncaught exception's what(), set before abort()
std::terminate_handler g_previousTerminate = nullptr;

// Everything below runs inside the signal handler: write(2) and plain loops only.
void put(const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(g_recordFd, text, length);
        // Gives up on an error instead of looping, for example when the disk is full; the record
        // then just ends early.
        if (n <= 0) return;
        text += n;
        length -= size_t(n);
    }
}
void put(const char* text) { put(text, std::strlen(text)); }
void putHex(unsigned long value)
{
    char buffer[2 + 16];
    buffer[0] = '0';
    buffer[1] = 'x';
    // Highest digit first and always 16 of them: 0x1a is written as 0x000000000000001a.
    for (int i = 0; i < 16; ++i) buffer[2 + i] = "0123456789abcdef"[(value >> (60 - 4 * i)) & 0xf];
    put(buffer, sizeof buffer);
}
void putDecimal(int value)
{
    char buffer[12];
    int n = 0;
    unsigned v = value < 0 ? 0u : unsigned(value);
    // Digits come out lowest first, so the buffer is filled from its end: 11 fills indexes 11 and
    // 10, and those two bytes are written.
    do buffer[sizeof buffer - 1 - n++] = char('0' + v % 10); while ((v /= 10) && n < int(sizeof buffer));
    put(buffer + sizeof buffer - n, size_t(n));
}

void copyMaps()
{
    // Load addresses can differ from run to run, so the frame addresses mean nothing later without
    // this run's memory map.
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) return;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(maps, buffer, sizeof buffer)) > 0) put(buffer, size_t(n));
    ::close(maps);
}

// How many of `frames` come before the first one in the module that holds `own`.
int wrapperFrames(void* const* frames, int count, void* own)
{
    Dl_info ours{};
    if (!::dladdr(own, &ours)) return 0;
    for (int i = 0; i < count; ++i) {
        Dl_info frame{};
        if (::dladdr(frames[i], &frame) && frame.dli_fbase == ours.dli_fbase) return i;
    }
    return 0;
}

void onCrash(int signal, siginfo_t* info, void*)
{
    // A crash inside this handler, or in a second thread meanwhile: no second record.
    if (g_entered.exchange(1) == 0 && g_recordFd >= 0) {
        put("glimso-crash 1\nsignal ");
        putDecimal(signal);
        put("\naddress ");
        putHex(info ? reinterpret_cast<unsigned long>(info->si_addr) : 0);
        put("\n");
        void* frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        for (int i = g_wrapperFrames; i < count; ++i) {
            put("frame ");
            putHex(reinterpret_cast<unsigned long>(frames[i]));
            put("\n");
        }
        if (g_message[0]) {
            put("message ");
            put(g_message, ::strnlen(g_message, kMessageBytes));
            put("\n");
        }
        put("maps\n");
        copyMaps();
    }
    // SA_RESETHAND has put the default action back: raised again, the signal ends the
    // process as it would have without us.
    ::raise(signal);
}

void onTerminate()
{
    // The message goes into a buffer the signal handler may read; one line, cut to fit.
    if (const std::exception_ptr current = std::current_exception()) {
        // Rethrowing is how the type and text of an exception_ptr are reached.
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            std::snprintf(g_message, kMessageBytes, "uncaught exception: %s", e.what());
        } catch (...) {
            std::snprintf(g_message, kMessageBytes, "uncaught exception of an unknown type");
        }
        for (char* c = g_message; *c; ++c)
            if (*c == '\n' || *c == '\r') *c = ' ';
    }
    // The standard default handler aborts by itself; the abort below covers a handler that
    // returns.
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}

} // namespace

QString reportFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/Glimso/CrashReports");
}

CrashRecord::Identity identity()
{
    return {QStringLiteral("Glimso"), QString::fromLatin1(build::bundleIdentifier), QString::fromLatin1(build::version),
            QString::fromLatin1(build::buildNumber),
            SystemInfo::operatingSystemName() + QStringLiteral(" (") + SystemInfo::kernelRelease() + u')'};
}

std::optional<QString> collect(const QString& folder, const CrashRecord::Identity& who)
{
    if (folder.isEmpty()) return std::nullopt;
    const QString recordPath = folder + u'/' + QLatin1String(kRecordName);
    const QFileInfo recordInfo(recordPath);
    if (!recordInfo.exists() || recordInfo.size() == 0) return std::nullopt;
    // A record is a few hundred kilobytes at most (most of it the memory map).
    const RegularFile::Read bytes = RegularFile::read(recordPath, 8 * 1024 * 1024);
    if (!bytes) return std::nullopt;
    const auto record = CrashRecord::parse(*bytes.bytes);
    const QDateTime when = recordInfo.lastModified();
    if (!record) {
        QFile::remove(recordPath);
        return std::nullopt;
    }
    QString name = QStringLiteral("Glimso-%1.ips").arg(when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    for (int n = 2; QFile::exists(folder + u'/' + name); ++n)
        name = QStringLiteral("Glimso-%1-%2.ips").arg(when.toString(QStringLiteral("yyyy-MM-dd-HHmmss"))).arg(n);
    const QString reportPath = folder + u'/' + name;
    QFile report(reportPath);
    if (!report.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return std::nullopt;
    const FrameSymbolizer symbols(record->maps);
    const QByteArray ips = record->toIps(who, when, [&symbols](quint64 a) { return symbols.symbolFor(a); });
    const bool written = report.write(ips) == ips.size() && report.flush();
    report.close();
    if (!written) {
        QFile::remove(reportPath);
        return std::nullopt; // the record stays for the next start
    }
    QFile::remove(recordPath);
    return reportPath;
}

bool arm(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = QFile::encodeName(folder + u'/' + QLatin1String(kRecordName));
    g_recordFd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (g_recordFd < 0) return false;

    // backtrace() loads its unwinder on first use: never inside the handler. The first
    // frame it gives is its caller's, unless a sanitizer's runtime wraps it: then the
    // wrapper's frames come first, as many in the handler as here.
    void* warm[8];
    const int warmCount = ::backtrace(warm, 8);
    g_wrapperFrames = wrapperFrames(warm, warmCount, reinterpret_cast<void*>(&arm));

    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action{};
    action.sa_sigaction = onCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
    g_previousTerminate = std::set_terminate(onTerminate);
    return true;
}

} // namespace glimso::CrashHandler
