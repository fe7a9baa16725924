#include "platform/wayland/portal_request.h"
#include "platform/wayland/portal_screenshot.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace glimso;
using Kind = PortalScreenshot::Outcome::Kind;

// The request object is where the portal will answer: the caller's unique name without
// its colon, dots made underscores.
TEST(PortalScreenshot, RequestPathFollowsTheCallersName)
{
    EXPECT_EQ(PortalRequest::requestPath(":1.42", "glimso7"),
              "/org/freedesktop/portal/desktop/request/1_42/glimso7");
}

TEST(PortalScreenshot, ResponsesReadAsPictureRefusalOrFailure)
{
    const struct {
        uint response;
        QVariantMap results;
        Kind kind;
        const char* path;
    } cases[] = {
        {0, {{"uri", "file:///tmp/out.png"}}, Kind::picture, "/tmp/out.png"},
        {0, {{"uri", "file:///home/ada/Pictures/Screenshot%20one.png"}}, Kind::picture,
         "/home/ada/Pictures/Screenshot one.png"},
        {1, {}, Kind::refused, ""},
        {2, {{"uri", "file:///tmp/out.png"}}, Kind::refused, ""}, // a stored no
        {3, {}, Kind::failed, ""},
        {0, {}, Kind::failed, ""},                                      // no URI
        {0, {{"uri", "https://example.org/x.png"}}, Kind::failed, ""}, // not a local file
        {0, {{"uri", 42}}, Kind::failed, ""},
    };
    for (const auto& c : cases) {
        const auto out = PortalScreenshot::outcome(c.response, c.results);
        EXPECT_EQ(out.kind, c.kind) << c.response << " " << c.results.value("uri").toString().toStdString();
        EXPECT_EQ(out.path, QString::fromUtf8(c.path));
    }
}

// The portal's picture is deleted once read wherever the desktop wrote it, but only when it
// is the file made for this request: a regular file of the user's that appeared after the
// request was made.
TEST(PortalScreenshot, OnlyThePictureMadeForTheRequestIsDeleted)
{
    using namespace std::chrono_literals;
    const PortalScreenshot::Outcome::Time asked = std::chrono::system_clock::now();
    const uid_t me = 1000;
    const struct {
        PortalScreenshot::FileFacts file;
        bool deleted;
        const char* what;
    } cases[] = {
        {{true, true, me, asked + 150ms}, true, "made after the request"},
        {{true, true, me, asked - 5ms}, true, "stamped by a clock a tick behind"},
        {{true, true, me, asked - 10s}, false, "there before the request"},
        {{true, false, me, asked + 150ms}, false, "a link or another kind of file"},
        {{true, true, 0, asked + 150ms}, false, "someone else's"},
        {{false, false, 0, {}}, false, "gone"},
    };
    for (const auto& c : cases) EXPECT_EQ(PortalScreenshot::madeForRequest(c.file, asked, me), c.deleted) << c.what;
}

TEST(PortalScreenshot, FileFactsComeFromTheFileItselfNotALink)
{
    const PortalScreenshot::Outcome::Time before = std::chrono::system_clock::now();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Screenshot.png");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("png");
    out.close();
    const auto facts = PortalScreenshot::factsOf(file);
    EXPECT_TRUE(facts.exists);
    EXPECT_TRUE(facts.regular);
    EXPECT_EQ(facts.owner, ::getuid());
    EXPECT_TRUE(PortalScreenshot::madeForRequest(facts, before, ::getuid()));

    const QString link = dir.filePath("Screenshot-1.png");
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_FALSE(PortalScreenshot::factsOf(link).regular);
    EXPECT_FALSE(PortalScreenshot::factsOf(dir.filePath("none.png")).exists);

    // Deleting follows the same rule: the picture goes, the link is left alone.
    PortalScreenshot::Outcome answer{PortalScreenshot::Outcome::Kind::picture, link, {}, before};
    PortalScreenshot::discard(answer);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    answer.path = file;
    PortalScreenshot::discard(answer);
    EXPECT_FALSE(QFile::exists(file));
}

// A back end that never asks the user answers 1 when it could not save its picture: a
// failure there, a refusal elsewhere; 2 stays a refusal on both.
TEST(PortalScreenshot, AOneFromABackEndThatAsksNobodyIsAFailure)
{
    EXPECT_EQ(PortalScreenshot::outcome(1, {}, true).kind, Kind::failed);
    EXPECT_EQ(PortalScreenshot::outcome(1, {}, false).kind, Kind::refused);
    EXPECT_EQ(PortalScreenshot::outcome(2, {}, true).kind, Kind::refused);
    EXPECT_EQ(PortalScreenshot::outcome(0, {{"uri", "file:///tmp/a.png"}}, true).kind, Kind::picture);
}

// The pictures folder is made where it is missing; a file in its place is reported.
TEST(PortalScreenshot, ThePicturesFolderIsMadeOrItsProblemSaid)
{
    QTemporaryDir home;
    const QString folder = home.filePath("Pictures");
    EXPECT_EQ(PortalScreenshot::ensurePicturesFolder(folder), "");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(PortalScreenshot::ensurePicturesFolder(folder), "");
    QFile file(home.filePath("File"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(PortalScreenshot::ensurePicturesFolder(file.fileName()).contains("is not a folder"));
    EXPECT_TRUE(PortalScreenshot::ensurePicturesFolder(file.fileName() + "/Pictures").contains("could not be made"));
}

// A portal whose configuration gives screenshots to no back end does not offer the
// interface at all: the call's error says so, and the capture says there is no way.
TEST(PortalScreenshot, AMissingInterfaceIsNoWayToCapture)
{
    EXPECT_TRUE(PortalScreenshot::noSuchInterface("org.freedesktop.DBus.Error.UnknownMethod"));
    EXPECT_TRUE(PortalScreenshot::noSuchInterface("org.freedesktop.DBus.Error.UnknownInterface"));
    EXPECT_FALSE(PortalScreenshot::noSuchInterface("org.freedesktop.DBus.Error.NoReply"));
    EXPECT_FALSE(PortalScreenshot::noSuchInterface(""));
}
