#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>

namespace glimso::test {

// For a check that needs another environment where a library reads it itself: the
// environment is never changed once threads run, so the test runs again in a child, this
// same binary started with only that test and the environment it needs.
//
//     if (!test::inChildProcess()) return test::runInChildProcess(environment);
//     ... the checks, in the child ...

// The variable that tells the child which test it is there for.
inline constexpr char kChildTestVariable[] = "GLIMSO_CHILD_TEST";

inline QString currentTestName()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromUtf8(info->test_suite_name()) + u'.' + QString::fromUtf8(info->name());
}

// Whether this process is the child started for the current test.
inline bool inChildProcess() { return qEnvironmentVariable(kChildTestVariable) == currentTestName(); }

// Runs the current test in a child with `environment`; it passes here when it passed
// there, and the child's output tells why not.
inline void runInChildProcess(QProcessEnvironment environment)
{
    const QString name = currentTestName();
    environment.insert(QString::fromLatin1(kChildTestVariable), name);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
    // Generous: a child that hangs is a failure, not a wait for ctest's timeout.
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the child did not finish:\n" << child.readAll().toStdString();
        return;
    }
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

} // namespace glimso::test
