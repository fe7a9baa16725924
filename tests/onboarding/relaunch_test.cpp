// The restart shell: the path of the program reaches it as an argument, never as script
// text, and the new program starts only after the old process has gone.
#include "onboarding/relaunch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

TEST(Relaunch, ThePathAndThePidAreArgumentsOfTheScript)
{
    const QString script = Relaunch::command("/usr/bin/glimso", 1).arguments.at(1);
    for (const QString path : {QString("/usr/bin/glimso"), QString("/opt/My Apps/glimso"),
                               QString("/tmp/it's \"quoted\"/glimso"), QString("/tmp/$(touch /tmp/x)/`id`;glimso")}) {
        const Relaunch::Command command = Relaunch::command(path, 4242);
        EXPECT_EQ(command.program, "/bin/sh");
        EXPECT_EQ(command.arguments, (QStringList{"-c", script, path, "4242"})) << path.toStdString();
    }
    EXPECT_TRUE(script.contains("\"$0\""));
    EXPECT_TRUE(script.contains("\"$1\""));
}

TEST(Relaunch, StartsTheProgramOnlyAfterTheOldProcessHasGone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A program whose path would run commands if it were pasted into the script.
    const QString folder = dir.filePath("it's \"a\" $(touch pwned) `touch pwned2`");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + "/new glimso";
    const QString started = dir.filePath("started");
    {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho \"$#\" > '" + started.toUtf8() + "'\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QProcess old; // stands for the Glimso that quits
    old.start("sleep", {"60"});
    ASSERT_TRUE(old.waitForStarted());
    ASSERT_TRUE(Relaunch::start(Relaunch::command(program, old.processId())));
    // While the old process lives, nothing starts.
    waitFor([] { return false; }, 700);
    EXPECT_FALSE(QFile::exists(started));

    old.kill();
    old.waitForFinished();
    // The new program writes the number of its arguments.
    QByteArray written;
    ASSERT_TRUE(waitFor([&] {
        QFile result(started);
        if (result.open(QIODevice::ReadOnly)) written = result.readAll().trimmed();
        return !written.isEmpty();
    }, 15000));
    EXPECT_EQ(written, "0"); // started with no arguments of its own
    for (const char* name : {"pwned", "pwned2"}) {
        EXPECT_FALSE(QFile::exists(QDir::current().filePath(name))) << name;
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name;
    }
}

TEST(Relaunch, TheCurrentExecutableIsThisProgram)
{
    const QString path = Relaunch::currentExecutable();
    EXPECT_TRUE(QDir::isAbsolutePath(path));
    EXPECT_EQ(QFileInfo(path).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}
