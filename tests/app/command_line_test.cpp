/*
 * Runs the command line inside the test process and checks its exit code, output and error text.
 * Code 0 means done, 1 that the work failed, such as a settings file that cannot be written, and 2
 * that the input was refused; no code at all means the tray app should start. Settings come from
 * TempSettings, whose file each test can inspect or block. The capture test also plays the running
 * Glimso: an InstanceServer answers from the test's event loop while the command waits on another
 * thread.
 */
#include "app/command_line_test_support.h"
#include "app/instance_channel.h"
#include "app/private_folder.h"
#include "app/instance_commands.h"
#include "settings/settings_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDeadlineTimer>
#include <QtConcurrent>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace glimso;

namespace {
using Outcome = test::CommandOutcome;
// A short name for the runner. Its outcome holds the optional exit code and the texts written to
// out and err.
constexpr auto run = &test::runCommand;
} // namespace

TEST(CommandLine, NoArgumentsStartsTheTrayApp)
{
    TempSettings temp;
    // The code is optional: empty means that no command was found and the app goes on to start,
    // which differs from a command that ended with 0.
    EXPECT_FALSE(run(*temp.open(), {}).code);
}

TEST(CommandLine, SetAcceptsOnlyValuesOfTheKeysType)
{
    TempSettings temp;
    const auto s = temp.open();
    // Gives the standard preset as JSON with one field replaced, so that a refusal can only come
    // from that field.
    const auto style = [](const char* field, const char* value) {
        QJsonObject o = StylePresetJson::toJson(StylePreset::standard());
        // A JSON document holds an array or an object at its top, so the bare value is wrapped and
        // taken out again: "160" is parsed as [160] and gives the number 160, not a string.
        o[field] = QJsonDocument::fromJson(QByteArray("[") + value + "]").array().first();
        // Compact, because an accepted value is compared with what "settings get" prints,
        // character for character.
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    };
    // Many rows come in pairs on either side of a limit: a padding of 160 passes and 161 does not,
    // and hotKeyModifiers takes 4294967295, the largest 32-bit value, but not one more. The rows
    // share one settings object, so accepted values stay in place for the later rows and for the
    // checks after the loop.
    const struct { QString key, value; bool accepted; } cases[] = {
        {"format", "jpeg", true},          {"format", "gif", false},
        {"copyToClipboard", "false", true}, {"copyToClipboard", "no", false},
        {"nextFileID", "0", true},         {"nextFileID", "-7", false},
        {"nextFileID", "4.5", false},      {"nextFileID", "999999999999999999", true},
        {"nextFileID", "9223372036854775807", false},
        {"fileIDDigits", "19", true},      {"fileIDDigits", "9223372036854775807", false},
        {"fileIDDigits", "-1", false},
        {"maxWidth", "0", true},           {"maxWidth", "-1", false},
        {"maxWidth", "100000", true},      {"maxWidth", "100001", false},
        {"lossyQuality", "0.5", true},     {"lossyQuality", "inf", false},
        {"lossyQuality", "-1", false},     {"lossyQuality", "1e308", false},
        {"lossyQuality", "0.05", false},   {"lossyQuality", "1", true},
        {"spotlightAmount", "0.1", true},  {"spotlightAmount", "1.5", false},
        {"fileNameTemplate", "Shot {id}", true}, {"fileNameTemplate", "Shot\n{id}", false},
        {"fileNameTemplate", QString("a") + QChar(0x85), false},
        {"saveFolder", "/srv/shots", true}, {"saveFolder", "", false},
        {"saveFolder", "   ", false},      {"saveFolder", "\t ", false},
        {"hotKeyModifiers", "4294967295", true}, {"hotKeyModifiers", "4294967296", false},
        {"hotKeyLabel", "F5", true},       {"hotKeyLabel", "\t", false},
        {"language", "english", true},    {"language", "turkish", true},
        {"language", "system", true},     {"language", "en", false},
        {"fileNameTemplate", "", false},  {"fileNameTemplate", "  ", false},
        {"textLanguages", "auto", true},   {"textLanguages", "tur+eng", true},
        {"textLanguages", "chi_sim", true}, {"textLanguages", "eng+eng", false},
        {"textLanguages", "en", false},    {"textLanguages", "eng+", false},
        {"textLanguages", "../eng", false}, {"textLanguages", "ENG", false},
        {"style", "{}", false},            {"style", style("padding", "160"), true},
        {"style", style("padding", "161"), false}, {"style", style("cornerRadius", "-1"), false},
        {"style", style("shadowOpacity", "2"), false},
        {"style", style("color1", R"({"r":1,"g":1,"b":1,"a":1.5})"), false},
        {"stylePresets", "[" + style("shadowRadius", "60") + "]", true},
        {"stylePresets", "[" + style("shadowRadius", "1e308") + "]", false},
        {"lastRegion", "{\"rect\":[[0,0],[5,5]]}", true},
        {"noSuchKey", "1", false},
    };
    for (const auto& c : cases) {
        // Taken anew for each row, since the accepted rows before it have changed the file.
        const QByteArray before = temp.text();
        const Outcome r = run(*s, {"settings", "set", c.key, c.value});
        EXPECT_EQ(r.code, c.accepted ? 0 : 2) << c.key.toStdString() << "=" << c.value.toStdString();
        // An accepted value must read back exactly as typed; trimming removes the line end that
        // "get" adds. A refused one must leave the file's bytes as they were.
        if (c.accepted) EXPECT_EQ(run(*s, {"settings", "get", c.key}).out.trimmed(), c.value);
        else EXPECT_EQ(temp.text(), before) << c.key.toStdString() << "=" << c.value.toStdString();
    }
    EXPECT_EQ(s->format(), ImageFormat::jpeg);
    // No row sets the key code, so 35 is still the default, while the modifiers and the label come
    // from the accepted rows.
    EXPECT_EQ(s->hotKey(), (HotKeyCombo{35, 4294967295u, "F5"}));
    EXPECT_EQ(s->language(), AppLanguage::system); // the last language set
}

TEST(CommandLine, ARefusalSaysWhatTheKeyTakes)
{
    TempSettings temp;
    const auto s = temp.open();
    // Swaps only the id, leaving the rest of the standard preset valid, so the message has to be
    // about the id.
    const auto withId = [](const QString& id) {
        QJsonObject o = StylePresetJson::toJson(StylePreset::standard());
        o["id"] = id;
        return o;
    };
    // Goes through the preset type and its encoder, so the padding is the only thing that can be
    // out of range.
    const auto padded = [](double padding) {
        StylePreset p = StylePreset::standard();
        p.padding = padding;
        return QString::fromUtf8(StylePresetJson::encode(p));
    };
    // Rows give either the whole message or a telling part of it. A UUID in braces is refused
    // although QUuid itself can read that form. Presets in a list are counted from 1: the padding
    // of 20 is fine, so the error names preset 2.
    const struct { QString key, value, message; } cases[] = {
        {"lossyQuality", "-1", "glimso: lossyQuality takes a number from 0.1 to 1; nothing was changed\n"},
        {"fileIDDigits", "20", "glimso: fileIDDigits takes a whole number from 0 to 19; nothing was changed\n"},
        {"style", "{}", "padding 0 to 160"},
        // What is wrong comes first, then what the key takes.
        {"style", QString::fromUtf8(QJsonDocument(withId("not-a-uuid")).toJson(QJsonDocument::Compact)),
         "glimso: style refused: its id is not a UUID"},
        {"style", QString::fromUtf8(QJsonDocument(withId("{" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "}"))
                                        .toJson(QJsonDocument::Compact)),
         "glimso: style refused: its id is not a UUID"},
        {"style", "[1]", "glimso: style refused: it is not a JSON object\n"},
        {"style", padded(161), "glimso: style refused: padding 161 is outside 0 to 160\n"},
        {"stylePresets", "[" + padded(20) + "," + padded(-1) + "]",
         "glimso: stylePresets refused: preset 2: padding -1 is outside 0 to 160\n"},
    };
    // Looks for the text anywhere in the error output, as some rows quote only its middle or its
    // start.
    for (const auto& c : cases)
        EXPECT_TRUE(run(*s, {"settings", "set", c.key, c.value}).err.contains(c.message)) << c.message.toStdString();
}

// A relative folder is taken in the home folder, whatever the current folder is.
TEST(CommandLine, ARelativeSaveFolderIsTakenInTheHomeFolder)
{
    TempSettings temp;
    const auto s = temp.open();
    const QString home = QDir::homePath();
    // A bare name goes under the home folder, "~" alone is the home folder, and ".." is resolved
    // before storing, so "~/a/../Pics" is kept as Pics in the home folder without "a".
    for (const auto& [typed, stored] : {std::pair<QString, QString>{"Shots", home + "/Shots"},
                                        {"~/a/../Pics", home + "/Pics"},
                                        {"~", home}}) {
        // Stops on a failed set, as "get" would then print the folder stored by the row before.
        ASSERT_EQ(run(*s, {"settings", "set", "saveFolder", typed}).code, 0);
        EXPECT_EQ(run(*s, {"settings", "get", "saveFolder"}).out, stored + "\n") << typed.toStdString();
    }
}

// A write that did not happen exits 1 and says why; a file that is there but cannot be
// read is reported rather than shown as defaults, and never written over.
TEST(CommandLine, SettingsFileFailuresExitWithOne)
{
    TempSettings folderInTheWay;
    // With a folder at the settings path, the file can be neither read nor written.
    QDir().mkpath(folderInTheWay.file);
    TempSettings fileInTheWay;
    // Here the parent of the settings file is itself an ordinary file, so the settings file can
    // never be created. Only the writing commands are tried on it.
    fileInTheWay.file = fileInTheWay.dir.filePath("blocker/Glimso.conf");
    QFile blocker(fileInTheWay.dir.filePath("blocker"));
    // Opening for writing is what creates the blocking file.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));

    const struct {
        TempSettings& temp;
        QStringList args;
        QString err;
    } cases[] = {
        {folderInTheWay, {"settings", "set", "format", "jpeg"}, "cannot write the settings file"},
        {folderInTheWay, {"settings", "reset"}, "cannot write the settings file"},
        {folderInTheWay, {"settings", "list"}, "cannot read the settings file"},
        {folderInTheWay, {"settings", "get", "format"}, "cannot read the settings file"},
        {fileInTheWay, {"settings", "set", "format", "jpeg"}, "cannot write the settings file"},
        {fileInTheWay, {"settings", "reset"}, "cannot write the settings file"},
    };
    for (const auto& c : cases) {
        // Opened anew for each row, so a failure met by one command is not carried into the next.
        const auto s = c.temp.open();
        const Outcome r = run(*s, c.args);
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
        // The message names the path and then a reason, whose wording depends on the system and is
        // left unchecked.
        EXPECT_TRUE(r.err.startsWith("glimso: " + c.err + " " + c.temp.file + ": ")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString(); // one line, said once
        EXPECT_TRUE(r.out.isEmpty());
    }
    // The same value refused for its range is still a usage error.
    EXPECT_EQ(run(*folderInTheWay.open(), {"settings", "set", "maxWidth", "-1"}).code, 2);
    // Neither "set" nor "reset" may have removed the folder to make room for a file.
    EXPECT_TRUE(QFileInfo(folderInTheWay.file).isDir());
}

TEST(CommandLine, HelpListsEveryCommand)
{
    const QString help = InstanceCommands::helpText();
    // Each entry is looked for with a space before it, so "text IMAGE" would not be found at the
    // end of a longer word.
    for (const char* command : {"open URL", "open --dry-run URL", "settings list", "settings get KEY",
                                "settings set KEY VALUE", "settings reset", "capture [", "save IN",
                                "process IN -o OUT", "text IMAGE [--at X,Y] [--json]", "sensitive",
                                "stitch FRAME...", "steps start", "deck IMAGE...", "history",
                                "crash-report FILE", "edit FILE", "pin FILE", "feedback problem|suggestion", "--install-desktop-integration", "--help",
                                "--version"})
        EXPECT_TRUE(help.contains(u' ' + QLatin1String(command))) << command;
}

TEST(CommandLine, ListPrintsEveryKeyInStoredForm)
{
    TempSettings temp;
    const auto s = temp.open();
    const QString out = run(*s, {"settings", "list"}).out;
    // A fresh settings file lists the defaults. Keys without a value are printed too: lastRegion
    // has nothing after the equals sign, and an empty preset list is "[]".
    for (const char* line : {"format=png\n", "copyToClipboard=true\n", "lossyQuality=0.9\n",
                             "hotKeyModifiers=6144\n", "stylePresets=[]\n", "language=system\n",
                             "lastRegion=\n"})
        EXPECT_TRUE(out.contains(QLatin1String(line))) << line;
    // Only the start of the JSON is compared, so the other fields of the preset can change without
    // breaking this test.
    EXPECT_TRUE(out.contains("style={\"background\":\"gradient\""));
}

TEST(CommandLine, UsageErrorsExitWithTwo)
{
    TempSettings temp;
    const auto s = temp.open();
    // None of these may need a running Glimso to be refused. The delay of 61 is too long, --window
    // and --last exclude each other, gif is not a format to save in, and tab names are matched
    // with their case, so "Output" is not "output".
    for (const QStringList& args : {QStringList{"bogus"}, QStringList{"settings"},
                                    QStringList{"settings", "get"}, QStringList{"open"},
                                    QStringList{"open", "--dry-run", "https://example.org"},
                                    QStringList{"capture", "--delay", "61"},
                                    QStringList{"capture", "--window", "--last"},
                                    QStringList{"capture", "-o", "shot.gif"},
                                    // a tab the window does not have: refused before any Glimso starts
                                    QStringList{"settings", "open", "Output"},
                                    QStringList{"settings", "open", "general", "output"},
                                    // more than the running Glimso reads: refused at once
                                    QStringList{"open", "--dry-run", "glimso://capture?x=" + QString(5000, 'a')},
                                    QStringList{"open", "glimso://capture?x=" + QString(5000, 'a')},
                                    QStringList{"capture", "-o", "/" + QString(20000, 'a') + ".png"}}) {
        const Outcome r = run(*s, args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        // The code alone is not enough: the user must also be told something.
        EXPECT_FALSE(r.err.isEmpty());
    }
    // A dry run prints the command the URL was read as and starts nothing.
    EXPECT_EQ(run(*s, {"open", "--dry-run", "glimso://capture?delay=5"}).out, "capture delay=5\n");
    EXPECT_EQ(run(*s, {"--help"}).out, InstanceCommands::helpText());
}

// A pin is refused before any Glimso is asked: a wrong count, a file that cannot be read,
// one that is not an image.
TEST(CommandLine, PinRefusesWhatItCannotShow)
{
    TempSettings temp;
    const auto s = temp.open();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name ends in .png but the content is text, so the check has to look into the file and
    // not at its name.
    const QString text = dir.filePath("notes.png");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just some notes\n");
    // Closing flushes the text to disk before the command reads the file.
    file.close();
    const QString missing = dir.filePath("gone.png");
    const struct { QStringList args; QString says; } cases[] = {
        {{"pin"}, "pin takes one image file"},
        {{"pin", text, text}, "pin takes one image file"},
        {{"pin", text}, "glimso: not an image: " + text},
        {{"pin", missing}, "glimso: cannot read " + missing},
        {{"pin", dir.path()}, "glimso: cannot read " + dir.path()},
    };
    for (const auto& c : cases) {
        const Outcome r = run(*s, c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    // True even for a file that pin refuses: handles() only says who runs the command, not whether
    // it will succeed.
    EXPECT_TRUE(InstanceCommands::handles({"pin", text}));
}

// The light front runs these itself, without the settings or a display; everything else
// needs the application module.
TEST(CommandLine, TheFrontRunsOnlyCommandsThatNeedNoModule)
{
    // In "GLIMSO:capture" the scheme is in capitals and has no slashes, and it still counts as a
    // URL. Bad usage of a light command stays with the front, while an unknown command goes to the
    // module.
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
    // The reply is given at once from `answer`, which each row sets beforehand, and the request is
    // kept so that its region can be checked.
    instance.onCapture = [&](const DirectCapture& request, InstanceServer::CaptureReply reply) {
        asked = request;
        reply(answer);
    };
    QString why;
    // Listens in the folder where the command looks for a running Glimso. Without this the command
    // would find nobody to ask, so a failure ends the test and prints the reason.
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
        // Cleared so that a request left from the row before cannot pass for this one.
        asked.reset();
        // The command blocks until it is answered, and the answer comes from this thread's event
        // loop. Run on this thread it would wait for itself, so it goes to a worker while the loop
        // below keeps events moving.
        auto running = QtConcurrent::run([&] { return run(*s, {"capture", "--region", "10,20,300,200"}); });
        const QDeadlineTimer limit(10000);
        while (!running.isFinished() && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // result() would block on a command that has not finished, so the test stops here when the
        // ten seconds are over.
        ASSERT_TRUE(running.isFinished());
        const Outcome r = running.result();
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        ASSERT_TRUE(asked);
        // The four numbers are x, y, width and height, and must reach the instance unchanged.
        EXPECT_EQ(asked->region, Rect(10, 20, 300, 200));
    }
}
