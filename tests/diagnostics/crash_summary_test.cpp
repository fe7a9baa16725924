/*
 * Checks how the text of a crash report, a JSON header line followed by a JSON body, becomes a
 * summary with its fields, frame lines, messages and printed section. Apart from the published
 * reports, which are read from a fixture folder, the texts are built here, many of them by
 * report(), and go through the local parse(). Its result is empty for a text that is no report, so
 * tests assert that it has a value before they look at fields. The last two tests follow private
 * text through to reportSection() and expect it to be redacted.
 */
#include "diagnostics/crash_summary.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// The name and home folder are fixed here, and the redaction tests plant these same two values in
// their reports.
std::optional<CrashSummary> parse(const QString& ips) { return CrashSummary::parse(ips, "ada", "/home/ada"); }

// A report with one thread whose frames, images and extra body fields are given.
QString report(const QString& bodyExtra, const QString& threads = R"([{"frames":[]}])",
               const QString& header = R"({"app_name":"Glimso","bundleID":"org.glimso.Glimso"})")
{
    // The extra fields come without braces or a leading comma; the comma is added only when there
    // are some, since JSON allows none before the closing brace. With no extras the body is
    // {"threads":[{"frames":[]}]}.
    return header + "\n" + R"({"threads":)" + threads + (bodyExtra.isEmpty() ? "" : "," + bodyExtra) + "}";
}

} // namespace

// The published reports of other applications read as the format says; one whose body is
// plain text is not a report.
TEST(CrashSummary, RealReportsRead)
{
    const QString path = QStringLiteral(GLIMSO_CRASH_FIXTURES);
    // CI always has them: a skip there would hide a broken parser.
    if (path.isEmpty() && qEnvironmentVariableIsSet("CI")) FAIL() << "no shared crash-report fixtures in CI";
    if (path.isEmpty()) GTEST_SKIP() << "no shared crash-report fixtures (GLIMSO_SHARED_DIR)";
    const QDir folder(path);
    struct Case {
        const char* file;
        bool parses;
        const char* appName;
        const char* exception;
        const char* crashedThread;
        int frames;
        const char* firstFrame;
    };
    const Case cases[] = {
        {"MacSymbolicator_single-target-crash.ips", true, "CrashingTest",
         "EXC_BAD_ACCESS (SIGSEGV) KERN_INVALID_ADDRESS at 0x0000000000000001", "0 (com.apple.main-thread)", 3,
         "0   CrashingTest                 + 15941"},
        {"MacSymbolicator_multi-target-crash.ips", true, "CrashingInAnotherTargetTest",
         "EXC_BAD_INSTRUCTION (SIGILL)", "0 (com.apple.main-thread)", 4,
         "0   libswiftCore.dylib           _assertionFailure(_:_:file:line:flags:) + 421"},
        {"MacSymbolicator_ios-crash-in-ips-format.ips", true, "iOSCrashingTest", "EXC_BREAKPOINT (SIGTRAP)",
         "0 (com.apple.main-thread)", 40, nullptr},
        // Plain text follows the body's object: the object is read, the text ignored.
        {"duckduckgo-macos-browser_DuckDuckGo-ExampleCrash.ips", true, "DuckDuckGo", "EXC_BREAKPOINT (SIGTRAP)",
         "0 (com.apple.main-thread)", 27, nullptr},
        {"ips2crashlog_Transit-source.ips", true, "Transit", "EXC_BREAKPOINT (SIGTRAP)", "13", 32, nullptr},
        {"pycrashreport_user_mode_crash_report_monterey_non_symbolicated.ips", true, "sleep",
         "EXC_BAD_ACCESS (SIGSEGV) KERN_INVALID_ADDRESS at 0x0000000000000000", "0 (com.apple.main-thread)", 4,
         "0   ???                          + 0"},
        {"pycrashreport_bug_type109_ios14_symbolicated.ips", false, nullptr, nullptr, nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        QFile file(folder.filePath(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        const auto s = parse(QString::fromUtf8(file.readAll()));
        ASSERT_EQ(s.has_value(), c.parses) << c.file;
        // A row that must not parse has null for its expected texts, so the comparisons below
        // cannot run for it.
        if (!s) continue;
        EXPECT_EQ(s->appName, c.appName) << c.file;
        EXPECT_EQ(s->exception, c.exception) << c.file;
        EXPECT_EQ(s->crashedThread, c.crashedThread) << c.file;
        EXPECT_EQ(s->frames.size(), c.frames) << c.file;
        // A null firstFrame leaves the text unchecked. value(0) gives an empty string for an empty
        // list, so a missing frame fails the comparison instead of ending the run.
        if (c.firstFrame) EXPECT_EQ(s->frames.value(0), c.firstFrame) << c.file;
    }
}

TEST(CrashSummary, TextsThatAreNotReports)
{
    // Each text breaks one demand: a header line and a body, both of them objects, with threads as
    // a list of objects and the JSON complete. "{}\n{\"threads\":[1]}", for example, fails because
    // its thread is a number.
    for (const char* text : {"", "{\"app_name\":\"Glimso\"}", "[]\n{\"threads\":[]}", "{}\n[]",
                             "{}\n{\"threads\":{}}", "{}\n{\"threads\":[1]}", "{}\n{\"threads\":[{}",
                             "not json\n{\"threads\":[]}"})
        EXPECT_FALSE(parse(QString::fromUtf8(text)).has_value()) << text;

    // Invalid UTF-8 arrives replaced; nesting far beyond a report's and a very long line are
    // refused or read, never a crash.
    EXPECT_TRUE(parse(QString::fromUtf8("{\"a\":\"\xff\xfe\"}\n{\"threads\":[]}")).has_value());
    const QString deep = QStringLiteral("[").repeated(100000) + QStringLiteral("]").repeated(100000);
    (void)parse("{}\n{\"threads\":[],\"x\":" + deep + "}");
    const QString longText = QStringLiteral("a").repeated(5'000'000);
    EXPECT_TRUE(parse("{}\n{\"threads\":[],\"asi\":{\"k\":[\"" + longText + "\"]}}").has_value());
}

TEST(CrashSummary, FieldsAndFallbacks)
{
    // A header without app_name takes name; type and signal without subtype.
    auto s = parse(report(R"("exception":{"type":"EXC_CRASH","signal":"SIGABRT"},"termination":{"namespace":"SIGNAL"})",
                          R"([{"frames":[]}])", R"({"name":"Glimso","app_version":"1.2","build_version":"7"})"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->appName, "Glimso");
    EXPECT_EQ(s->exception, "EXC_CRASH (SIGABRT)");
    // Without an indicator the namespace stands alone, with no separator after it.
    EXPECT_EQ(s->termination, "SIGNAL");
    EXPECT_EQ(s->appVersion, "1.2");

    // faultingThread outside the threads: no crashed thread and no frames; a number that
    // is no integer counts as absent, so the first thread is taken.
    const std::pair<const char*, const char*> faulting[] = {{"-1", ""}, {"5", ""}, {"1e300", "0"}, {"2.5", "0"}};
    for (const auto& [value, crashed] : faulting) {
        s = parse(report(QStringLiteral("\"faultingThread\":%1").arg(value), R"([{"frames":[{"imageOffset":1}]}])"));
        ASSERT_TRUE(s) << value;
        EXPECT_EQ(s->crashedThread, crashed) << value;
        // The expected thread also decides the frame count: "" means no thread was chosen and so
        // no frames, "0" means the first thread with its single frame.
        EXPECT_EQ(s->frames.size(), QByteArray(crashed).isEmpty() ? 0 : 1) << value;
    }
    // Without faultingThread: the first triggered thread, with its queue.
    s = parse(report({}, R"([{"frames":[]},{"triggered":true,"queue":"main","frames":[]}])"));
    ASSERT_TRUE(s);
    // Thread 0 is passed over because it is not triggered; the queue's name follows the index in
    // parentheses.
    EXPECT_EQ(s->crashedThread, "1 (main)");
}

TEST(CrashSummary, FrameLines)
{
    QString frames;
    // Every third frame points at image 99, which does not exist; the others use i % 2. Frame 0
    // thus gets the named image 0, frame 1 the nameless image 1 and frame 2 no image, while
    // imageOffset equals i so that each line can be recognized.
    for (int i = 0; i < 60; ++i) frames += QStringLiteral("%1{\"imageIndex\":%2,\"imageOffset\":%3}").arg(i ? "," : "").arg(i % 3 == 2 ? 99 : i % 2).arg(i);
    const auto s = parse(report(
        R"("usedImages":[{"name":"glimso_app.so"},{"name":""}],"lastExceptionBacktrace":[{"symbol":"abort","symbolLocation":12,"imageIndex":0},{"imageIndex":-4}])",
        "[{\"frames\":[" + frames + "]}]"));
    ASSERT_TRUE(s);
    // Of the 60 frames given, the first 40 are kept.
    ASSERT_EQ(s->frames.size(), 40);
    EXPECT_EQ(s->frames[0], "0   glimso_app.so                + 0");
    EXPECT_EQ(s->frames[1], "1   ???                          + 1") << "an image without a name";
    EXPECT_EQ(s->frames[2], "2   ???                          + 2") << "an index outside the images";
    EXPECT_EQ(s->exceptionBacktrace,
              (QStringList{"0   glimso_app.so                abort + 12", "1   ???                          + 0"}));
    // Columns have fixed widths and longer values are cut: the index keeps 3 characters, so 1234
    // reads 123, and the module name keeps 28 of its 40.
    EXPECT_EQ(CrashFrames::line(1234, QString(40, u'x'), "f + 1"), "123 " + QString(28, u'x') + " f + 1");
}

TEST(CrashSummary, MessagesAreRedactedInKeyOrderAndTheSectionFollowsTheFields)
{
    const auto s = parse(report(
        R"("timestamp":"2026-12-16 10:00:00","exception":{"type":"SIGSEGV"},"asi":{"b":["opened /home/ada/Secret plans.png"],"a":["first"],"c":"not a list"})",
        R"([{"frames":[{"imageOffset":16}]}])", R"({"app_name":"Glimso","app_version":"0.1.0","build_version":"1"})"));
    ASSERT_TRUE(s);
    // Key b comes before a in the text, yet a's message is first; c is passed over because its
    // value is not a list.
    ASSERT_EQ(s->messages.size(), 2);
    EXPECT_EQ(s->messages[0], "first");
    EXPECT_FALSE(s->messages[1].contains("Secret")) << s->messages[1].toStdString();
    EXPECT_FALSE(s->messages[1].contains("/home/ada")) << s->messages[1].toStdString();
    const QStringList section = s->reportSection();
    EXPECT_EQ(section.mid(0, 4), (QStringList{"== Crash ==", "When: 2026-12-16 10:00:00",
                                              "Crashed version: 0.1.0 (1)", "Exception: SIGSEGV"}));
    EXPECT_EQ(section.mid(6), (QStringList{"Crashed thread 0:", "0   ???                          + 16"}));

    // Nothing known still gives the heading and the thread line.
    const auto bare = parse(report({}, R"([])"));
    // An empty thread list is still a report, unlike a missing one; the thread's text is then
    // empty, which leaves the bare colon in the heading.
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->reportSection(), (QStringList{"== Crash ==", "Crashed thread :"}));
}

// A report planted by another program may hold anything in any field: every field that
// reaches the draft is redacted, not only the messages.
TEST(CrashSummary, EveryFieldOfTheSectionIsRedacted)
{
    const QString token = "ghp_" + QString(30, u'Q') + "9z";
    // The e-mail address stands first so that the check on <email> below can find its replacement
    // right after the opening parenthesis.
    const QString secrets =
        QStringLiteral("ada.lovelace@example.com /home/ada/Secret Taxes 2025/salary ada ") + token;
    const QString json = QString::fromUtf8(QJsonDocument(QJsonObject{{"s", secrets}}).toJson(QJsonDocument::Compact));
    // Qt does the escaping, and the string is then cut out of {"s":"..."}: 5 characters go in
    // front and the closing brace behind. For {"s":"ab"}, 10 characters long, mid(5, 4) gives "ab"
    // with its quotes, ready to stand as a JSON value.
    const QString quoted = json.mid(5, json.size() - 6); // the JSON string, quotes included
    const QString header = QStringLiteral(R"({"app_name":"Glimso","app_version":%1,"build_version":%1})").arg(quoted);
    // A single arg() call replaces each %1 in its template, so the same secrets land in all the
    // planted fields at once.
    const auto s = parse(report(
        QStringLiteral(R"("timestamp":%1,"exception":{"type":"SIGSEGV","signal":%1,"subtype":%1},)"
                       R"("termination":{"namespace":%1,"indicator":%1},"usedImages":[{"name":%1}],)"
                       R"("lastExceptionBacktrace":[{"imageIndex":0,"symbol":%1}])")
            .arg(quoted),
        QStringLiteral(R"([{"queue":%1,"frames":[{"imageIndex":0,"symbol":%1,"symbolLocation":3}]}])").arg(quoted),
        header));
    ASSERT_TRUE(s);
    const QString section = s->reportSection().join(u'\n');
    // The search ignores case and finds parts of words, so any text the section prints by itself
    // must not contain these either, "ada" above all.
    for (const char* leak : {"example.com", "lovelace", "/home", "Secret", "Taxes", "salary", "ada", "ghp_"})
        EXPECT_FALSE(section.contains(QLatin1String(leak), Qt::CaseInsensitive)) << leak << " in\n"
                                                                                  << section.toStdString();
    // The signal's place is still there with its text replaced, which shows that the field was
    // redacted and not dropped; the harmless type is kept.
    EXPECT_TRUE(section.contains("Exception: SIGSEGV (<email>")) << section.toStdString();
    EXPECT_TRUE(s->frames.value(0).endsWith(" + 3")) << "the location keeps its offset";
}
