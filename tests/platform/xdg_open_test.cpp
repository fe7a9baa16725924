// Handing folders and links to the desktop through xdg-open: its exit status read as a
// failure, the argument passed untouched, and an opener that stays is left running.
#include "platform/desktop/xdg_open.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

bool pumpUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// A stand-in for xdg-open that records its argument, then runs `body`.
QString standIn(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\nprintf '%s' \"$1\" >\"$(dirname \"$0\")/" + name.toUtf8() + ".arg\"\n" + body + "\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

struct Outcome {
    bool done = false;
    std::optional<OpenFailure> failure;
};

Outcome openWith(const QString& program, const QUrl& url, int patience = 5)
{
    Outcome outcome;
    QObject context;
    XdgOpen::open(url, [&](std::optional<OpenFailure> f) { outcome = {true, f}; }, &context, patience, program);
    pumpUntil([&] { return outcome.done; }, 10000);
    return outcome;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(XdgOpen, ExitStatusesReadAsFailures)
{
    const std::pair<int, std::optional<OpenFailure>> rows[] = {
        {0, std::nullopt},
        {1, OpenFailure::failed},
        {2, OpenFailure::notFound},
        {3, OpenFailure::nothingToOpenWith},
        {4, OpenFailure::failed},
        {127, OpenFailure::noOpener},
    };
    for (const auto& [status, failure] : rows) EXPECT_EQ(XdgOpen::failureOf(status), failure) << status;
}

TEST(XdgOpen, TellsWhatTheOpenerSaidAndPassesTheArgumentUntouched)
{
#if defined(__SANITIZE_THREAD__)
    // As for wl-copy: QProcess starts the opener from a vfork-like child that runs on this
    // thread's memory before its exec, which the thread checker cannot follow.
    GTEST_SKIP() << "a vfork-started opener confuses the thread checker";
#endif
    QTemporaryDir dir;
    const QString folder = dir.filePath("my shots $(touch x) 'q'");
    const struct {
        const char* name;
        QByteArray body;
        std::optional<OpenFailure> failure;
    } rows[] = {
        {"opens", "exit 0", std::nullopt},
        {"no-method", "exit 3", OpenFailure::nothingToOpenWith},
        {"action-failed", "exit 4", OpenFailure::failed},
    };
    for (const auto& row : rows) {
        const QString program = standIn(dir, row.name, row.body);
        const Outcome outcome = openWith(program, QUrl::fromLocalFile(folder));
        ASSERT_TRUE(outcome.done) << row.name;
        EXPECT_EQ(outcome.failure, row.failure) << row.name;
        EXPECT_EQ(QString::fromUtf8(readAll(program + ".arg")), folder) << row.name;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x"))) << "nothing of the argument ran";

    const QString page = QStringLiteral("https://example.org/a b?c=1&d=2");
    const Outcome link = openWith(standIn(dir, "link", "exit 0"), QUrl(page));
    EXPECT_TRUE(link.done && !link.failure);
    EXPECT_EQ(readAll(dir.filePath("link.arg")), QUrl(page).toString(QUrl::FullyEncoded).toUtf8());

    const Outcome missing = openWith(dir.filePath("no-such-opener"), QUrl::fromLocalFile(folder));
    ASSERT_TRUE(missing.done);
    EXPECT_EQ(missing.failure, OpenFailure::noOpener);
}

// An opener that runs the application in the foreground counts as a success once it has
// been busy a while, and goes on running afterwards.
TEST(XdgOpen, AnOpenerThatStaysIsASuccessAndIsLeftRunning)
{
#if defined(__SANITIZE_THREAD__)
    // As for wl-copy: QProcess starts the opener from a vfork-like child that runs on this
    // thread's memory before its exec, which the thread checker cannot follow.
    GTEST_SKIP() << "a vfork-started opener confuses the thread checker";
#endif
    QTemporaryDir dir;
    const QString program = standIn(dir, "stays", "sleep 2\ntouch \"$(dirname \"$0\")/still-ran\"\nexit 4");
    const Outcome outcome = openWith(program, QUrl::fromLocalFile(dir.path()), 1);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(outcome.failure, std::nullopt);
    EXPECT_TRUE(pumpUntil([&] { return QFileInfo::exists(dir.filePath("still-ran")); }, 10000));
}
