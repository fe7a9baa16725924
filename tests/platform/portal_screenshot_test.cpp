#include "platform/wayland/portal_request.h"
#include "platform/wayland/portal_screenshot.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

// Only a picture in a temporary folder is deleted after reading; one written to the
// user's Pictures stays.
TEST(PortalScreenshot, OnlyTemporaryPicturesAreOursToDelete)
{
    const QStringList temporary{"/tmp", "/run/user/1000/"};
    EXPECT_TRUE(PortalScreenshot::isTemporary("/tmp/out.png", temporary));
    EXPECT_TRUE(PortalScreenshot::isTemporary("/run/user/1000/shot.png", temporary));
    EXPECT_FALSE(PortalScreenshot::isTemporary("/tmp/sub/out.png", temporary));
    EXPECT_FALSE(PortalScreenshot::isTemporary("/home/ada/Pictures/Screenshot.png", temporary));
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
