/*
 * Checks both ways a capture request is read, from command line arguments and from the JSON sent
 * between processes, and the outcome that travels back. Arguments are parsed into a DirectCapture
 * or refused with a message, and a request written as JSON must read back equal. The JSON reader
 * refuses bad values just as the argument parser does, so a limit changed in one has to be changed
 * in the other. The tests are tables of input and expected result, and each failure prints its
 * row.
 */
#include "app/capture_command.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// A request with just the target set. Everything else keeps its default, so an expected value
// spells out only what the arguments change.
DirectCapture capture(DirectCapture::Target target)
{
    DirectCapture c;
    c.target = target;
    return c;
}

} // namespace

TEST(CaptureCommand, ArgumentsBecomeTheRequest)
{
    using T = DirectCapture::Target;
    DirectCapture screen2 = capture(T::screen);
    screen2.screen = 2;
    DirectCapture region = capture(T::region);
    // A negative origin is valid, as for a display left of the main one, and so are fractions.
    // Only the size has to be positive.
    region.region = Rect(-1920, -20.5, 300, 200);
    DirectCapture delayedWindow = capture(T::window);
    delayedWindow.delaySeconds = 60;
    DirectCapture lastToFile = capture(T::last);
    // A relative path is resolved against the current folder and tidied: "shots/./a.JPEG" becomes
    // "<current>/shots/a.JPEG". The extension keeps its capitals.
    lastToFile.outputPath = QDir::current().absoluteFilePath("shots/a.JPEG");
    DirectCapture toAbsoluteFile = capture(T::screen);
    toAbsoluteFile.outputPath = "/tmp/x/b.heic";
    // Copied after the region was filled in, so it differs from the plain region request in the
    // scroll flag alone.
    DirectCapture scrollRegion = region;
    scrollRegion.scroll = true;
    DirectCapture scrollWindow = capture(T::window);
    scrollWindow.scroll = true;

    // The region's value starts with a minus sign and must still be taken as a value and not as
    // another option, both after a space and after "=". Blanks after the commas are allowed, and
    // no arguments at all mean the screen target.
    const struct {
        QStringList args;
        DirectCapture expected;
    } cases[] = {
        {{}, capture(T::screen)},
        {{"--screen", "2"}, screen2},
        {{"--screen=2"}, screen2},
        {{"--region", "-1920,-20.5,300,200"}, region},
        {{"--region=-1920, -20.5, 300, 200"}, region},
        {{"--window", "--delay", "60"}, delayedWindow},
        {{"--last", "-o", "shots/./a.JPEG"}, lastToFile},
        {{"--output", "/tmp/x/../x/b.heic"}, toAbsoluteFile},
        {{"--scroll", "--region", "-1920,-20.5,300,200"}, scrollRegion},
        {{"--window", "--scroll"}, scrollWindow},
    };
    for (const auto& c : cases) {
        QString error;
        const auto parsed = parseCaptureArguments(c.args, &error);
        ASSERT_TRUE(parsed) << c.args.join(' ').toStdString() << ": " << error.toStdString();
        EXPECT_EQ(*parsed, c.expected) << c.args.join(' ').toStdString();
    }
}

TEST(CaptureCommand, RefusedArgumentsSayWhy)
{
    // Each row breaks one rule, often just past its limit: a delay of 61 where 60 is accepted, a
    // scroll region 39 wide or 79.5 high where 40 x 80 is the least. "-o" and "--output" are the
    // same option, so using both counts as twice.
    const struct {
        QStringList args;
        const char* message; // a part of the error
    } cases[] = {
        {{"--screen", "-1"}, "--screen"},
        {{"--screen", "one"}, "--screen"},
        {{"--screen"}, "Missing value"},
        {{"--region", "0,0,0,10"}, "--region"},
        {{"--region", "0,0,10,-10"}, "--region"},
        {{"--region", "0,0,10"}, "--region"},
        {{"--region", "0,0,inf,10"}, "--region"},
        {{"--region", "a,0,10,10"}, "--region"},
        {{"--delay", "61"}, "0 to 60"},
        {{"--delay", "-1"}, "0 to 60"},
        {{"--delay", "1.5"}, "0 to 60"},
        {{"--window", "--last"}, "one of"},
        {{"--screen", "0", "--region", "0,0,5,5"}, "one of"},
        {{"--delay", "1", "--delay", "2"}, "twice"},
        {{"-o", "a.png", "--output", "b.png"}, "twice"},
        {{"-o", "shot.gif"}, ".heic"},
        {{"-o", "shot"}, ".heic"},
        {{"-o", ""}, ".heic"},
        {{"shot.png"}, "-o FILE"},
        {{"--fullscreen"}, "fullscreen"},
        {{"--window=yes"}, "window"},
        {{"--scroll"}, "--scroll takes"},
        {{"--scroll", "--screen", "1"}, "--scroll takes"},
        {{"--scroll", "--last"}, "--scroll takes"},
        {{"--scroll", "--region", "0,0,39,500"}, "40 x 80"},
        {{"--scroll", "--region", "0,0,400,79.5"}, "40 x 80"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(parseCaptureArguments(c.args, &error)) << c.args.join(' ').toStdString();
        // Only a part of the message is compared, enough to show that the right rule refused the
        // arguments while leaving the wording free.
        EXPECT_TRUE(error.contains(QLatin1String(c.message)))
            << c.args.join(' ').toStdString() << ": " << error.toStdString();
    }
}

TEST(CaptureCommand, RequestsAndOutcomesSurviveTheirJson)
{
    using T = DirectCapture::Target;
    DirectCapture full = capture(T::region);
    full.region = Rect(-10.5, 20, 300, 200);
    full.delaySeconds = 5;
    // Non-ASCII letters, quotes and a line break all need care in JSON.
    full.outputPath = QStringLiteral("/tmp/Ünïcode \"quoted\"\nline.png");
    DirectCapture screen = capture(T::screen);
    screen.screen = 3;
    DirectCapture scroll = full;
    scroll.scroll = true;
    for (const DirectCapture& request : {full, screen, capture(T::window), capture(T::last), scroll}) {
        const QByteArray json = captureToJson(request);
        // The line break in the path has to be written as an escape, so the whole request stays on
        // one line.
        EXPECT_FALSE(json.contains('\n')) << json.toStdString();
        EXPECT_EQ(captureFromJson(json), request) << json.toStdString();
    }

    // The saved outcome with an empty path matters: a capture can succeed without writing a file,
    // and that must not come back as a failure.
    for (const DirectCaptureOutcome& outcome :
         {DirectCaptureOutcome::saved("/tmp/Shot 1.png"), DirectCaptureOutcome::saved({}),
          DirectCaptureOutcome::failed("Can't write to the save folder\n\"/x\"")}) {
        const auto back = outcomeFromJson(outcomeToJson(outcome));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->ok, outcome.ok);
        EXPECT_EQ(back->path, outcome.path);
        EXPECT_EQ(back->error, outcome.error);
    }
}

TEST(CaptureCommand, JsonFromAnotherProcessIsCheckedAsArgumentsAre)
{
    // Values at the edge that must pass: screen 0, a delay of 60, and a region of 3 by 4, since
    // the 40 x 80 minimum holds for scrolling only.
    for (const char* json : {
             R"({"target":"screen","screen":0,"delay":0})",
             R"({"target":"region","region":[1,2,3,4],"delay":60,"output":"/tmp/a.jpg"})",
             R"({"target":"window","scroll":true,"delay":0})",
         })
        EXPECT_TRUE(captureFromJson(json)) << json;
    // Types are checked strictly: a delay of "1" as text, a screen of 0.5 or a scroll of 1 is
    // refused and not converted. The delay may not be left out, the screen target needs its
    // number, and the output must be an absolute path with a known image extension.
    for (const char* json : {
             "",
             "[]",
             "{",
             R"({"target":"all","delay":0})",
             R"({"target":"screen","screen":-1,"delay":0})",
             R"({"target":"screen","screen":0.5,"delay":0})",
             R"({"target":"screen","delay":0})",
             R"({"target":"window","delay":61})",
             R"({"target":"window"})",
             R"({"target":"window","delay":"1"})",
             R"({"target":"region","region":[1,2,-3,4],"delay":0})",
             R"({"target":"region","region":[1,2,3],"delay":0})",
             R"({"target":"region","region":[1,2,3,"4"],"delay":0})",
             R"({"target":"region","region":[1e300,2,3,4],"delay":0})",
             R"({"target":"window","delay":0,"output":"relative.png"})",
             R"({"target":"window","delay":0,"output":"/tmp/a.exe"})",
             R"({"target":"window","delay":0,"output":7})",
             R"({"target":"screen","screen":0,"scroll":true,"delay":0})",
             R"({"target":"window","scroll":1,"delay":0})",
         })
        EXPECT_FALSE(captureFromJson(json)) << json;
    // An outcome needs an object with a real boolean `ok`; without it, a reply must not be read as
    // either success or failure.
    for (const char* json : {"", "{}", R"({"ok":"yes"})", "[true]"})
        EXPECT_FALSE(outcomeFromJson(json)) << json;
}
