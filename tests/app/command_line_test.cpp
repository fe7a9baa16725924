#include "app/command_line_test_support.h"
#include "app/instance_channel.h"
#include "app/private_folder.h"
#include "app/instance_commands.h"
#include "settings/settings_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QtConcurrent>
#include <gtest/gtest.h>

using namespace glimso;

namespace {
using Outcome = test::CommandOutcome;
constexpr auto run = &test::runCommand;
} // namespace

TEST(CommandLine, NoArgumentsStartsTheTrayApp)
{
    TempSettings temp;
    EXPECT_FALSE(run(*temp.open(), {}).code);
}

TEST(CommandLine, SetAcceptsOnlyValuesOfTheKeysType)
{
    TempSettings temp;
    const auto s = temp.open();
    const struct { QString key, value; bool accepted; } cases[] = {
        {"format", "jpeg", true},          {"format", "gif", false},
        {"copyToClipboard", "false", true}, {"copyToClipboard", "no", false},
        {"nextFileID", "-7", true},        {"nextFileID", "4.5", false},
        {"lossyQuality", "0.5", true},     {"lossyQuality", "inf", false},
        {"hotKeyModifiers", "4294967295", true}, {"hotKeyModifiers", "4294967296", false},
        {"AppleLanguages", "[\"en\"]", true},    {"AppleLanguages", "en", false},
        {"style", "{}", false},            {"lastRegion", "{\"rect\":[[0,0],[5,5]]}", true},
        {"noSuchKey", "1", false},
    };
    for (const auto& c : cases) {
        const Outcome r = run(*s, {"settings", "set", c.key, c.value});
        EXPECT_EQ(r.code, c.accepted ? 0 : 2) << c.key.toStdString() << "=" << c.value.toStdString();
        if (c.accepted) EXPECT_EQ(run(*s, {"settings", "get", c.key}).out.trimmed(), c.value);
    }
    EXPECT_EQ(s->format(), ImageFormat::jpeg);
    EXPECT_EQ(s->hotKey(), (HotKeyCombo{35, 4294967295u, "P"}));
    EXPECT_EQ(s->language(), AppLanguage::system); // the running store does not reload
}

TEST(CommandLine, ListPrintsEveryKeyInStoredForm)
{
    TempSettings temp;
    const auto s = temp.open();
    const QString out = run(*s, {"settings", "list"}).out;
    for (const char* line : {"format=png\n", "copyToClipboard=true\n", "lossyQuality=0.9\n",
                             "hotKeyModifiers=6144\n", "stylePresets=[]\n", "AppleLanguages=[]\n",
                             "lastRegion=\n"})
        EXPECT_TRUE(out.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(out.contains("style={\"background\":\"gradient\""));
}

TEST(CommandLine, UsageErrorsExitWithTwo)
{
    TempSettings temp;
    const auto s = temp.open();
    for (const QStringList& args : {QStringList{"bogus"}, QStringList{"settings"},
                                    QStringList{"settings", "get"}, QStringList{"open"},
                                    QStringList{"open", "--dry-run", "https://example.org"},
                                    QStringList{"capture", "--delay", "61"},
                                    QStringList{"capture", "--window", "--last"},
                                    QStringList{"capture", "-o", "shot.gif"},
                                    // more than the running Glimso reads: refused at once
                                    QStringList{"open", "--dry-run", "glimso://capture?x=" + QString(5000, 'a')},
                                    QStringList{"open", "glimso://capture?x=" + QString(5000, 'a')},
                                    QStringList{"capture", "-o", "/" + QString(20000, 'a') + ".png"}}) {
        const Outcome r = run(*s, args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    EXPECT_EQ(run(*s, {"open", "--dry-run", "glimso://capture?delay=5"}).out, "capture delay=5\n");
    EXPECT_EQ(run(*s, {"--help"}).out, InstanceCommands::helpText());
}

// The light front runs these itself, without the settings or a display; everything else
// needs the application module.
TEST(CommandLine, TheFrontRunsOnlyCommandsThatNeedNoModule)
{
    const struct { QStringList args; bool light; } cases[] = {
        {{"--help"}, true},
        {{"-v"}, true},
        {{"open", "--dry-run", "glimso://capture"}, true},
        {{"open"}, true}, // refused there, with the usage message
        {{"GLIMSO:capture"}, true},
        {{"capture", "--screen", "0", "-o", "/tmp/a.png"}, true},
        {{}, false}, // the tray app
        {{"glimso://capture", "glimso://text"}, false}, // not a lone URL: unknown command
        {{"settings", "list"}, false},
        {{"save", "in.png"}, false},
        {{"process", "in.png", "-o", "out.png"}, false},
        {{"--install-desktop-integration"}, false},
        {{"bogus"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstanceCommands::handles(c.args), c.light) << c.args.join(' ').toStdString();
}

TEST(CommandLine, CapturePrintsWhatTheRunningInstanceAnswers)
{
    TempSettings temp;
    const auto s = temp.open();
    InstanceServer instance;
    std::optional<DirectCapture> asked;
    DirectCaptureOutcome answer;
    instance.onCapture = [&](const DirectCapture& request, InstanceServer::CaptureReply reply) {
        asked = request;
        reply(answer);
    };
    QString why;
    ASSERT_TRUE(instance.listen(PrivateFolder::runtimeFolder().path, &why)) << why.toStdString();

    const struct {
        DirectCaptureOutcome answer;
        int code;
        QString out, err;
    } cases[] = {
        {DirectCaptureOutcome::saved("/tmp/x/a.png"), 0, "/tmp/x/a.png\n", ""},
        {DirectCaptureOutcome::saved(""), 0, "", ""}, // saving to a file is off
        {DirectCaptureOutcome::failed("Can't write to the save folder"), 1, "",
         "glimso: Can't write to the save folder\n"},
    };
    for (const auto& c : cases) {
        answer = c.answer;
        asked.reset();
        auto running = QtConcurrent::run([&] { return run(*s, {"capture", "--region", "10,20,300,200"}); });
        const QDeadlineTimer limit(10000);
        while (!running.isFinished() && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(running.isFinished());
        const Outcome r = running.result();
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->region, Rect(10, 20, 300, 200));
    }
}
