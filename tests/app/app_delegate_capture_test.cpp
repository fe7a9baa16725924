// The controller's capture commands on the fake platform: recapture without a stored
// region beeps, and a scripted capture always gets an answer.
#include "app/app_delegate_test_support.h"
#include "capture/last_region.h"
#include "core/image.h"
#include "platform/fake/fake_capture_access.h"
#include "platform/fake/fake_screen_service.h"
#include "platform/fake/fake_sound_service.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// The shared controller with one green 300 × 200 display and a throw-away save folder.
struct CaptureController : Controller {
    FakeSoundService& sounds = static_cast<FakeSoundService&>(*platform->sounds);
    QTemporaryDir folder;

    CaptureController()
    {
        settings->setSaveFolderPath(folder.path());
        QImage image = makeImage(300, 200);
        image.fill(Qt::green);
        static_cast<FakeScreenService&>(*platform->screens).addDisplay({1, Rect(0, 0, 300, 200), 1, "A", true}, image);
    }
};

} // namespace

TEST(AppDelegateCapture, RecaptureWithoutAStoredRegionOnlyBeeps)
{
    for (const QByteArray stored : {QByteArray(), QByteArray("{not json")}) {
        CaptureController c;
        if (!stored.isEmpty()) c.settings->store(SettingsKeys::lastRegion, stored);
        c.delegate.recaptureLast();
        EXPECT_EQ(c.sounds.played(), QStringList{"beep"});
        EXPECT_FALSE(c.delegate.sessionRunning());
    }
}

TEST(AppDelegateCapture, RecaptureOfAStoredRegionSavesItWithoutStoringItAgain)
{
    CaptureController c;
    LastRegion region;
    region.rect = Rect(10, 10, 50, 40);
    region.store(*c.settings);
    c.delegate.recaptureLast();
    EXPECT_TRUE(c.delegate.sessionRunning());
    c.delegate.recaptureLast(); // ignored while the first runs
    ASSERT_TRUE(pumpUntil([&] { return !c.delegate.sessionRunning(); }, 10000));
    const QStringList files = QDir(c.folder.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QImage(c.folder.filePath(files.first())).size(), QSize(50, 40));
    EXPECT_EQ(LastRegion::load(*c.settings), region);
}

TEST(AppDelegateCapture, AScriptedCaptureIsAnsweredEvenWhenAnotherRuns)
{
    CaptureController c;
    std::vector<DirectCaptureOutcome> answers;
    const auto reply = [&](const DirectCaptureOutcome& o) { answers.push_back(o); };
    DirectCapture request;
    request.outputPath = c.folder.filePath("a.png");
    c.delegate.captureDirect(request, reply);
    c.delegate.captureDirect(request, reply); // the first is still saving
    ASSERT_TRUE(pumpUntil([&] { return answers.size() == 2; }, 10000));
    EXPECT_FALSE(answers[0].ok);
    EXPECT_EQ(answers[0].error, "Another capture is in progress.");
    EXPECT_TRUE(answers[1].ok);
    EXPECT_EQ(answers[1].path, request.outputPath);
    EXPECT_EQ(QImage(*request.outputPath).size(), QSize(300, 200));
}

TEST(AppDelegateCapture, WithoutScreenAccessThePermissionsNoticeComesInsteadOfACapture)
{
    CaptureController c;
    static_cast<FakeCaptureAccess&>(*c.platform->captureAccess).allowed = false;
    LastRegion region;
    region.rect = Rect(10, 10, 50, 40);
    region.store(*c.settings);
    c.delegate.startCapture(false, false);
    c.delegate.recaptureLast();
    EXPECT_FALSE(c.delegate.sessionRunning());
    ASSERT_EQ(c.notices.size(), 2);
    EXPECT_TRUE(c.notices[0].startsWith("Permissions ")) << c.notices[0].toStdString();
    EXPECT_TRUE(c.sounds.played().isEmpty());
}
