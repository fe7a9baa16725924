// The portal's answer on its way to the capture: taken when the capture still waits,
// and its picture deleted when the capture gave up first.
#include "platform/wayland/portal_handover.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace glimso;
using Outcome = PortalScreenshot::Outcome;
using namespace std::chrono_literals;

namespace {

// A picture the portal wrote for a request made a moment ago.
struct Picture {
    QTemporaryDir dir;
    QString path = dir.filePath("Screenshot.png");
    Outcome answer;

    Picture()
    {
        const Outcome::Time asked = std::chrono::system_clock::now() - 1s;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write("png");
        answer = {Outcome::Kind::picture, path, {}, asked};
    }
};

} // namespace

TEST(PortalHandover, TheCaptureThatWaitsTakesTheAnswerFromTheOtherThread)
{
    Picture picture;
    PortalHandover handover;
    EXPECT_FALSE(handover.take(0ms).has_value());
    std::thread portal([&] { handover.give(picture.answer); });
    std::optional<Outcome> taken;
    for (int tries = 0; tries < 100 && !taken; ++tries) taken = handover.take(100ms);
    portal.join();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->path, picture.path);
    EXPECT_TRUE(QFile::exists(picture.path)) << "read by the capture, which deletes it then";
    EXPECT_FALSE(handover.take(0ms).has_value()) << "taken once";
}

TEST(PortalHandover, AnAnswerAfterTheCaptureGaveUpHasItsPictureDeleted)
{
    for (const bool answeredFirst : {false, true}) {
        Picture picture;
        PortalHandover handover;
        if (answeredFirst) handover.give(picture.answer); // here, but not taken yet
        handover.abandon();
        if (!answeredFirst) handover.give(picture.answer); // the user answered late
        EXPECT_FALSE(QFile::exists(picture.path)) << answeredFirst;
        EXPECT_FALSE(handover.take(0ms).has_value());
    }
    // A late refusal names no picture: nothing to delete, nothing goes wrong.
    PortalHandover handover;
    handover.abandon();
    handover.give({Outcome::Kind::refused, {}, {}, {}});
    EXPECT_FALSE(handover.take(0ms).has_value());
}
