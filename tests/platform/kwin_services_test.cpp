/*
 * Checks the KWin side of screen capture from the bottom up: raw pixels turned into an image, the
 * window report turned into a list, and the service that joins both with a portal to fall back on.
 * No compositor is needed, because the KWin calls are lambdas that return painted pictures and the
 * portal is a fake screen service. Colours tell who answered: green or yellow comes from KWin,
 * blue from the portal. The window table is shared state that links a window's number to its
 * handle and rectangles.
 */
#include "platform/fake/fake_screen_service.h"
#include "platform/wayland/kwin_screen_service.h"
#include "platform/wayland/kwin_screenshot.h"
#include "platform/wayland/kwin_windows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// The numbers are stored as uint, not int, so the variants hold unsigned values. The stride counts
// bytes: a row of 4 pixels at 4 bytes each needs 16.
QVariantMap rawResults(int width, int height, int stride, int format)
{
    return {{"type", "raw"}, {"width", uint(width)}, {"height", uint(height)}, {"stride", uint(stride)},
            {"format", uint(format)}};
}

// A new QImage holds uninitialised pixels, so the fill is what makes its content definite.
QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

// KWin's raw pictures: accepted when the description and the bytes agree, refused with a
// reason otherwise.
TEST(KWinScreenshot, RawPicturesAreReadOnlyWhenTheyAddUp)
{
    const QImage red = filled(4, 3, Qt::red);
    // A deep copy of 4 × 3 pixels at 4 bytes, 48 bytes in all.
    const QByteArray bytes(reinterpret_cast<const char*>(red.constBits()), red.sizeInBytes());
    const struct {
        QVariantMap results;
        qsizetype bytes;
        bool ok;
    } cases[] = {
        {rawResults(4, 3, 16, QImage::Format_ARGB32_Premultiplied), bytes.size(), true},
        {rawResults(4, 3, 16, QImage::Format_ARGB32_Premultiplied), bytes.size() - 1, false}, // short pipe
        {rawResults(4, 3, 8, QImage::Format_ARGB32_Premultiplied), bytes.size(), false},      // rows too narrow
        {rawResults(4, 3, 16, 999), bytes.size(), false},                                      // no such format
        {rawResults(0, 3, 16, QImage::Format_ARGB32_Premultiplied), bytes.size(), false},
        {{{"type", "png"}}, bytes.size(), false},
    };
    for (const auto& c : cases) {
        QString error;
        // left() shortens the data to the case's length: the short pipe case passes 47 of the 48
        // bytes, one too few for 3 rows of 16.
        const QImage image = KWinScreenshot::imageFromRaw(c.results, bytes.left(c.bytes), &error);
        EXPECT_EQ(!image.isNull(), c.ok) << error.toStdString();
        // A reason is given exactly when no image is.
        EXPECT_EQ(error.isEmpty(), c.ok);
        if (c.ok) {
            EXPECT_EQ(image.size(), QSize(4, 3));
            EXPECT_EQ(image.pixelColor(3, 2), QColor(Qt::red));
        }
    }
}

namespace {

// The defaults describe an ordinary visible window on the current desktop. A test then changes
// single fields, so that what happens to the window can be traced to that field.
QJsonObject window(const char* handle, int x, int y, int w, int h, int stacking)
{
    return {{"handle", handle}, {"x", x}, {"y", y}, {"width", w}, {"height", h}, {"pid", 42}, {"owner", "app"},
            {"title", "T"}, {"stacking", stacking}, {"onCurrentDesktop", true}, {"normal", true}, {"opacity", 1}};
}

QByteArray json(const QJsonArray& list) { return QJsonDocument(list).toJson(); }

} // namespace

// The script's report becomes the window list: front to back by KWin's stacking, what the
// user cannot see left out, each window keeping its number from one listing to the next.
TEST(KWinWindows, ReportsBecomeTheVisibleWindowsFrontToBack)
{
    // A higher stacking number is nearer the front. Of the six, the menu (6), front (5) and back
    // (1) remain, in that order, though the report lists them otherwise; the three left out have
    // 7, 8 and 9, so they would come first if they slipped through.
    QJsonObject back = window("{b}", 0, 0, 500, 400, 1);
    QJsonObject front = window("{f}", 100, 100, 300, 200, 5);
    front["active"] = true;
    QJsonObject minimized = window("{m}", 0, 0, 100, 100, 9);
    minimized["minimized"] = true;
    QJsonObject panel = window("{p}", 0, 1040, 1920, 40, 8);
    panel["dock"] = true;
    QJsonObject elsewhere = window("{e}", 0, 0, 100, 100, 7);
    elsewhere["onCurrentDesktop"] = false;
    QJsonObject menu = window("{menu}", 120, 120, 80, 120, 6);
    // Not a normal window, yet it stays in the list because it is marked as a menu, and it gets
    // the menu layer.
    menu["normal"] = false;
    menu["menu"] = true;

    // Must outlive a single parse: the numbers given to handles are remembered here, and the
    // second listing below relies on that.
    KWinWindowTable table;
    std::optional<uint32_t> active;
    const std::vector<WindowEntry> entries =
        KWinWindows::parse(json({back, front, minimized, panel, elsewhere, menu}), table, &active);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].info.rect, Rect(120, 120, 80, 120));
    EXPECT_EQ(entries[0].layer, WindowLayer::menu);
    EXPECT_EQ(entries[1].info.rect, Rect(100, 100, 300, 200));
    EXPECT_EQ(entries[2].info.rect, Rect(0, 0, 500, 400));
    EXPECT_EQ(entries[1].info.pid, 42);
    EXPECT_EQ(entries[1].info.owner, "app");
    // Comparing the optional with a plain number also fails when no active window was reported.
    EXPECT_EQ(active, entries[1].info.id);

    // Same windows in the opposite order and without the others: stacking still puts front first,
    // and both keep their numbers. A null pointer is accepted where the active window is not
    // wanted.
    const std::vector<WindowEntry> again = KWinWindows::parse(json({front, back}), table, nullptr);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].info.id, entries[1].info.id);
    EXPECT_EQ(again[1].info.id, entries[2].info.id);
    EXPECT_EQ(table.find(again[0].info.id)->handle, "{f}");
    EXPECT_TRUE(KWinWindows::parse("not json", table, nullptr).empty());
}

namespace {

struct Fixture {
    std::shared_ptr<KWinWindowTable> table = std::make_shared<KWinWindowTable>();
    // Not owned: it points at the fallback that the service holds, so it must not be used after
    // the service is gone.
    FakeScreenService* portal = nullptr;
    std::unique_ptr<KWinScreenService> service;
    bool refuse = false;
    int kwinCalls = 0;

    Fixture()
    {
        auto fallback = std::make_unique<FakeScreenService>();
        // Taken before the move below, which leaves the unique_ptr empty.
        portal = fallback.get();
        portal->addDisplay({1, Rect(0, 0, 200, 100), 2, "Virtual-0", true}, filled(400, 200, Qt::blue));
        KWinShots shots;
        // Captures the fixture by pointer, so a test can flip refuse after the service is built
        // and the next call sees it. For the same reason the fixture must stay where it was
        // constructed.
        auto answer = [this](QImage image) {
            ++kwinCalls;
            return refuse ? KWinScreenshot::Result{{}, "not authorized", true} : KWinScreenshot::Result{image, {}, false};
        };
        shots.screen = [answer](const QString&) { return answer(filled(400, 200, Qt::green)); };
        shots.area = [answer](const Rect& r) { return answer(filled(int(r.width() * 2), int(r.height() * 2), Qt::green)); };
        // A window of 100x50 points pictured with a 10-point shadow around it, at 2x.
        shots.window = [answer](const QString&) {
            // (100 + 2 × 10) × 2 = 240 wide and (50 + 2 × 10) × 2 = 140 high; the window itself
            // starts 20 pixels in and covers 200 × 100.
            QImage picture = filled(240, 140, Qt::transparent);
            QPainter(&picture).fillRect(QRect(20, 20, 200, 100), Qt::yellow);
            return answer(picture);
        };
        service = std::make_unique<KWinScreenService>(std::move(fallback), std::make_shared<PortalGrant>(), table, shots);
        // Window 7 of process 42: first its own rectangle, then the one with the shadow, 10 points
        // larger on each side.
        table->setListed({{7, "{w}", Rect(50, 20, 100, 50), 42, Rect(40, 10, 120, 70)}});
    }
};

} // namespace

// KWin serves screens and windows; a window comes without its shadow; where KWin refuses,
// the portal serves the screen and is asked again next time.
TEST(KWinScreenService, KWinServesUntilItRefusesThenThePortal)
{
    Fixture f;
    const ScreenImage screen = f.service->captureRegion(Rect(0, 0, 200, 100), {});
    ASSERT_TRUE(screen.ok());
    EXPECT_EQ(screen.image.size(), QSize(400, 200));
    EXPECT_EQ(screen.image.pixelColor(10, 10), QColor(Qt::green));

    // The two rectangles differ by 10 points at the left and top, so the cut starts at pixel (20,
    // 20). Yellow in both corners shows that no shadow is left and nothing of the window is lost.
    const ScreenImage window = f.service->captureWindow(7);
    ASSERT_TRUE(window.ok());
    EXPECT_EQ(window.rect, Rect(50, 20, 100, 50));
    EXPECT_EQ(window.image.size(), QSize(200, 100));
    EXPECT_EQ(window.image.pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(window.image.pixelColor(199, 99), QColor(Qt::yellow));
    EXPECT_FALSE(f.service->captureWindow(8).ok()); // not listed

    // The region starts 10 points left of and above the window, so its first 20 pixel columns and
    // rows are clear. Pixel (119, 59) is point (99.5, 39.5), which the window covers.
    const ScreenImage own = f.service->captureApplicationRegion(Rect(40, 10, 60, 30), 42);
    ASSERT_TRUE(own.ok());
    EXPECT_EQ(own.image.size(), QSize(120, 60));
    EXPECT_EQ(own.image.pixelColor(0, 0).alpha(), 0);               // outside the window
    EXPECT_EQ(own.image.pixelColor(119, 59), QColor(Qt::yellow)); // inside it

    f.refuse = true;
    const ScreenImage portal = f.service->captureRegion(Rect(0, 0, 200, 100), {});
    ASSERT_TRUE(portal.ok());
    EXPECT_EQ(portal.image.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_TRUE(f.service->refused());
    // The portal stands in for screens but not for single windows, so this fails while KWin
    // refuses.
    EXPECT_FALSE(f.service->captureWindow(7).ok());
    // Remembered to prove that the next capture really reaches KWin again: one refusal does not
    // rule it out for good, and a success clears refused().
    const int calls = f.kwinCalls;
    f.refuse = false;
    EXPECT_EQ(f.service->captureRegion(Rect(0, 0, 200, 100), {}).image.pixelColor(10, 10), QColor(Qt::green));
    EXPECT_GT(f.kwinCalls, calls);
    EXPECT_FALSE(f.service->refused());
}

// XWayland names its screens itself (XWAYLAND0...): KWin knows none of them, and says so
// once; from then on the screen's area is asked for, and the name no more.
TEST(KWinScreenService, AScreenKWinDoesNotKnowIsAskedForByItsArea)
{
    auto fallback = std::make_unique<FakeScreenService>();
    fallback->addDisplay({1, Rect(0, 0, 200, 100), 1, "XWAYLAND0", true}, filled(200, 100, Qt::blue));
    int screenCalls = 0, areaCalls = 0;
    KWinShots shots;
    shots.screen = [&](const QString& name) {
        ++screenCalls;
        EXPECT_EQ(name, "XWAYLAND0");
        // The last flag marks an unknown screen, the one before it a refusal. Keeping them apart
        // is why refused() stays false at the end.
        return KWinScreenshot::Result{{}, "KWin: Invalid screen requested", false, true};
    };
    shots.area = [&](const Rect& r) {
        ++areaCalls;
        return KWinScreenshot::Result{filled(int(r.width()), int(r.height()), Qt::green), {}, false};
    };
    KWinScreenService service(std::move(fallback), std::make_shared<PortalGrant>(), std::make_shared<KWinWindowTable>(),
                              shots);
    // The first round asks by name and then by area, the next two by area alone: one screen call
    // and three area calls.
    for (int round = 0; round < 3; ++round) {
        const ScreenImage image = service.captureRegion(Rect(10, 10, 50, 40), {});
        ASSERT_TRUE(image.ok()) << round;
        EXPECT_EQ(image.image.size(), QSize(50, 40));
        EXPECT_EQ(image.image.pixelColor(0, 0), QColor(Qt::green)); // KWin's, not the portal's
    }
    EXPECT_EQ(screenCalls, 1);
    EXPECT_EQ(areaCalls, 3);
    EXPECT_FALSE(service.refused());
}
