// The Wayland screen service with a scripted portal: one picture serves the displays
// frozen together, later captures ask again, the kept picture goes when the buffers are
// released, and the portal's refusals and failures reach the caller and the access check.
#include "capture/screen_grabber.h"
#include "platform/wayland/wayland_desktop_services.h"
#include "platform/wayland/wayland_screen_service.h"

#include <QPainter>
#include <atomic>
#include <gtest/gtest.h>

using namespace glimso;
using Shot = WaylandScreenService::Shot;

namespace {

// A picture of the whole desktop at twice its size in points, its top-left pixel red.
QImage desktopPicture(const std::vector<DisplayInfo>& displays)
{
    // The union starts from the first display, so the list must not be empty: front() on an empty
    // vector is undefined.
    Rect all = displays.front().rect;
    for (const DisplayInfo& d : displays) all = all.united(d.rect);
    QImage picture(int(all.width() * 2), int(all.height() * 2), QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    return picture;
}

} // namespace

TEST(WaylandScreenService, OneCallFreezesEveryDisplayAndLaterCapturesAskAgain)
{
    auto grant = std::make_shared<PortalGrant>();
    std::atomic<int> calls = 0;
    // The callback holds this list by reference and it is filled after the service exists, because
    // the service itself supplies it. It must be filled before the first capture, or
    // desktopPicture gets an empty list.
    std::vector<DisplayInfo> displays;
    WaylandScreenService service(grant, [&] {
        ++calls;
        return Shot{desktopPicture(displays), {}, false};
    });
    displays = service.displays();
    ASSERT_FALSE(displays.empty()) << "Qt's screens are the displays";

    const auto frozen = ScreenGrabber::grabAllDisplays(service, {});
    ASSERT_TRUE(std::holds_alternative<std::vector<FrozenDisplay>>(frozen));
    const auto& images = std::get<std::vector<FrozenDisplay>>(frozen);
    ASSERT_EQ(images.size(), displays.size());
    EXPECT_EQ(calls, 1);
    const DisplayInfo& first = displays.front();
    // The picture has two pixels per point, but the frozen image follows the display's own scale.
    // At scale 1 a lone 800 × 600 display gives a 1600 × 1200 picture and an 800 × 600 image.
    EXPECT_EQ(images.front().image.size(),
              QSize(int(first.rect.width() * first.scale), int(first.rect.height() * first.scale)));
    EXPECT_EQ(grant->state(), PortalGrant::State::granted);

    ASSERT_TRUE(service.captureRegion(Rect(first.rect.x(), first.rect.y(), 10, 10), {}).ok());
    EXPECT_EQ(calls, 2) << "a later capture shows the screen as it is then";
    EXPECT_FALSE(service.captureWindow(1).ok()) << "no window can be captured alone";
}

TEST(WaylandScreenService, ReleasedBuffersLetThePictureGo)
{
    int calls = 0;
    QImage picture;
    WaylandScreenService service(std::make_shared<PortalGrant>(), [&] {
        ++calls;
        // QImage shares its pixels between copies, so this outer copy acts as a probe:
        // isDetached() is false while another copy still holds the same pixels and true once this
        // is the last one.
        picture = desktopPicture(service.displays());
        return Shot{picture, {}, false};
    });
    const Rect region(0, 0, 10, 10);
    ASSERT_TRUE(service.captureRegion(region, {}).ok());
    EXPECT_FALSE(picture.isDetached()) << "kept for the displays frozen with it";
    service.releaseBuffers();
    EXPECT_TRUE(picture.isDetached()) << "no longer held by the service";
    EXPECT_TRUE(service.captureRegion(region, {}).ok());
    // With the picture gone, the capture after the release had to ask the portal again.
    EXPECT_EQ(calls, 2);
}

TEST(WaylandScreenService, RefusalsAndFailuresReachTheCallerAndTheAccessCheck)
{
    // The service and the access check share this grant, which is how the result of a capture
    // reaches the check.
    auto grant = std::make_shared<PortalGrant>();
    PortalCaptureAccess access(grant);
    EXPECT_TRUE(access.screenCaptureAllowed()) << "the first capture asks the portal";

    Shot next{{}, "The desktop refused the screenshot.", true};
    // next is captured by reference, so assigning to it scripts the answer to the following
    // capture.
    WaylandScreenService service(grant, [&] { return next; });
    const Rect region(0, 0, 10, 10);
    ScreenImage image = service.captureRegion(region, {});
    EXPECT_FALSE(image.ok());
    EXPECT_EQ(image.error, "The desktop refused the screenshot.");
    EXPECT_FALSE(access.screenCaptureAllowed()) << "missing once the portal refused";

    // The false flag marks a failure that is not a refusal. It brings its own error text but does
    // not lift the earlier refusal.
    next = Shot{{}, "The desktop did not answer the screenshot request in time.", false};
    EXPECT_EQ(service.captureRegion(region, {}).error, next.error);
    EXPECT_FALSE(access.screenCaptureAllowed()) << "a failure is no grant";

    // A delivered picture restores access, so a refusal is not final.
    next = Shot{desktopPicture(service.displays()), {}, false};
    EXPECT_TRUE(service.captureRegion(region, {}).ok());
    EXPECT_TRUE(access.screenCaptureAllowed());
}
