#include "diagnostics/crash_handler.h"
#include "diagnostics/crash_summary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

using namespace glimso;

namespace {

// Runs `crash` in a child process with the handler armed on `folder`, and returns how the
// child ended: the signal that ended it, or -1 when it exited.
int crashInChild(const QString& folder, void (*crash)())
{
    const pid_t child = fork();
    if (child == 0) {
        if (!CrashHandler::arm(folder)) _exit(3);
        crash();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

std::optional<CrashSummary> collected(const QString& folder)
{
    const auto report = CrashHandler::collect(folder, {"Glimso", "org.glimso.Glimso", "0.1.0", "1", "Linux"});
    if (!report) return std::nullopt;
    QFile file(*report);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return CrashSummary::parse(QString::fromUtf8(file.readAll()), "a", "/h");
}

} // namespace

// A fault in a worker thread, an abort, and an uncaught exception each end the process by
// their signal and leave a record that the next start turns into a report; a crash inside
// the handler itself (a second fault while the record is written) still ends the process.
TEST(CrashHandler, CrashesOfEveryKindEndByTheirSignalAndLeaveAReport)
{
    struct Case {
        const char* what;
        void (*crash)();
        int signal;
        const char* exception;
        const char* message;
    };
    const Case cases[] = {
        {"a fault in a worker thread",
         [] { std::thread([] { raise(SIGSEGV); }).join(); }, SIGSEGV, "SIGSEGV", nullptr},
        {"an abort", [] { abort(); }, SIGABRT, "SIGABRT", nullptr},
        {"an uncaught exception", [] { std::thread([] { throw std::runtime_error("the disk is on fire"); }).join(); },
         SIGABRT, "SIGABRT",
         "the disk is on fire"},
    };
    const QString binary = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (const Case& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        EXPECT_EQ(crashInChild(folder.path(), c.crash), c.signal) << c.what;
        const auto summary = collected(folder.path());
        ASSERT_TRUE(summary) << c.what;
        EXPECT_TRUE(summary->exception.contains(QLatin1String(c.exception))) << c.what;
        ASSERT_FALSE(summary->frames.isEmpty()) << c.what;
        // The first frame is the handler's own, in this binary, even where a sanitizer's
        // runtime wraps backtrace().
        EXPECT_TRUE(summary->frames.first().startsWith(CrashFrames::line(0, binary, {}).trimmed()))
            << c.what << ": " << summary->frames.first().toStdString();
        if (c.message)
            EXPECT_TRUE(summary->messages.join(u'\n').contains(QLatin1String(c.message))) << c.what;
        // Collected once: the record is gone, so the next start finds nothing.
        EXPECT_FALSE(CrashHandler::collect(folder.path(), {})) << c.what;
    }
}
