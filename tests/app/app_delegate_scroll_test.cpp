// The controller's scrolling capture: the tray entry and the URL start a pick, and while a
// scripted scrolling capture runs the tray's tooltip counts the frames.
#include "app/app_delegate_test_support.h"
#include "app/status_menu.h"
#include "core/image.h"
#include "platform/fake/fake_input_service.h"
#include "platform/fake/fake_screen_service.h"
#include "platform/fake/fake_scrolling_page.h"
#include "scroll/page_test_support.h"

#include <QAction>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;

TEST(AppDelegateScroll, EntryAndUrlStartAScrollingPick)
{
    // Each round gets its own controller, or the session started by the tray entry would make the
    // URL's check pass by itself.
    for (const bool fromUrl : {false, true}) {
        Controller c;
        c.delegate.applicationDidFinishLaunching();
        if (fromUrl)
            c.delegate.openURLs({"glimso://scroll"});
        else
            c.delegate.statusMenu()->scrollItem->trigger();
        EXPECT_TRUE(pumpUntil([&] { return c.delegate.sessionRunning(); }, 5000));
        EXPECT_TRUE(c.notices.isEmpty()) << c.notices.join(' ').toStdString();
    }
}

// Without synthetic input (Wayland) a scrolling capture cannot turn the page: the tray
// entry and the URL say so and start nothing, and the command fails with the same words.
TEST(AppDelegateScroll, WithoutSyntheticInputNothingStartsAndTheUserIsTold)
{
    Controller c;
    static_cast<FakeInputService&>(*c.platform->input).setSynthesizesInput(false);
    auto& screens = static_cast<FakeScreenService&>(*c.platform->screens);
    screens.addDisplay({1, Rect(0, 0, 800, 600), 1, "A", true}, makeImage(800, 600));
    c.delegate.applicationDidFinishLaunching();
    c.delegate.statusMenu()->scrollItem->trigger();
    c.delegate.openURLs({"glimso://scroll"});
    // One notice for the entry and one for the URL. The wait accepts two or more, and the exact
    // comparison below then rules out a third.
    EXPECT_TRUE(pumpUntil([&] { return c.notices.size() >= 2; }, 5000));
    EXPECT_FALSE(c.delegate.sessionRunning());
    EXPECT_EQ(c.notices, QStringList(2, "Scrolling capture is not available on this desktop."));

    std::optional<DirectCaptureOutcome> outcome;
    DirectCapture request;
    request.target = DirectCapture::Target::region;
    // The region ends at x 500 and y 550, inside the 800 × 600 display, so the failure cannot stem
    // from a region off the screen.
    request.region = Rect(100, 50, 400, 500);
    request.scroll = true;
    c.delegate.captureDirect(request, [&](const DirectCaptureOutcome& o) { outcome = o; });
    ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); }, 5000));
    EXPECT_EQ(outcome->error, "Scrolling capture is not available on this desktop.");
    // The refusal comes before the first frame: the screen was not captured even once.
    EXPECT_TRUE(screens.captures().empty());
}

TEST(AppDelegateScroll, TheTooltipCountsTheFramesWhileARunGoesOn)
{
    Controller c;
    QTemporaryDir folder;
    c.settings->setSaveFolderPath(folder.path());
    auto& screens = static_cast<FakeScreenService&>(*c.platform->screens);
    screens.addDisplay({1, Rect(0, 0, 800, 600), 1, "A", true}, makeImage(800, 600));
    // The page is 800 high behind a region 500 high, so 300 rows are out of view at first and one
    // frame cannot hold it all.
    FakeScrollingPage page(screens, static_cast<FakeInputService&>(*c.platform->input), 1, Rect(100, 50, 400, 500),
                           test::makePage(400, 800), 37);
    c.delegate.applicationDidFinishLaunching();
    // The icon at rest, taken before the run. It is kept as pixels because QIcon has no comparison
    // of its own.
    const QImage normal = c.delegate.statusItem()->icon().pixmap(32).toImage();
    QStringList tooltips;
    bool badged = false; // the icon showed the run too
    std::optional<DirectCaptureOutcome> outcome;
    DirectCapture request;
    request.target = DirectCapture::Target::region;
    request.region = Rect(100, 50, 400, 500);
    request.scroll = true;
    c.delegate.captureDirect(request, [&](const DirectCaptureOutcome& o) { outcome = o; });
    // The condition doubles as a probe: each time it is evaluated it samples the tray, and it
    // stores a tooltip only when it differs from the last one stored.
    pumpUntil([&] {
        const QString tip = c.delegate.statusItem()->toolTip();
        if (tooltips.isEmpty() || tooltips.last() != tip) tooltips << tip;
        // Tooltip, badge state and drawn icon must all show the run in the same sample. A badge
        // that is set but not painted would not count.
        if (tip.startsWith("Scrolling…") && c.delegate.trayLook().badge == TrayLook::Badge::scrolling
            && c.delegate.statusItem()->icon().pixmap(32).toImage() != normal)
            badged = true;
        return outcome.has_value();
    }, 20000);
    ASSERT_TRUE(outcome && outcome->ok);
    EXPECT_TRUE(tooltips.contains("Scrolling… 2 frames, Esc stops")) << tooltips.join(" | ").toStdString();
    EXPECT_TRUE(badged);
    // The tooltip may fall back only after the outcome was delivered, so it is waited for, and the
    // icon is compared after that.
    EXPECT_TRUE(pumpUntil([&] { return c.delegate.statusItem()->toolTip() == "Glimso (Ctrl+Alt+P captures an area)"; }, 5000));
    EXPECT_EQ(c.delegate.statusItem()->icon().pixmap(32).toImage(), normal);
}
