// The scroll driver against real applications on the private X session: a Qt scroll area
// of known content, compared row for row, and xterm's scroll-back, a viewer of another
// toolkit, whose join must be as high as its text with no line twice.
#include "scroll/scroll_capture.h"

#include "platform/x11/x11_hotkey_service.h"
#include "platform/x11/x11_input_service.h"
#include "platform/x11/x11_screen_service.h"
#include "platform/x11_test_support.h"
#include "scroll/page_test_support.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QEventLoop>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <cstring>

using namespace glimso;
using namespace glimso::x11test;

namespace {

struct ScrollX11 : testing::Test {
    void SetUp() override
    {
        connection = X11Connection::open();
        ASSERT_TRUE(connection) << "no X server: run inside scripts/x11-session";
        keyConnection = X11Connection::open();
        list = std::make_shared<X11WindowList>(connection, 1.0);
        screens = std::make_unique<X11ScreenService>(connection, list);
        input = std::make_unique<X11InputService>(connection, 1.0);
        keys = std::make_unique<X11HotKeyService>(keyConnection);
        input->warpPointer(pointerBefore);
    }

    FrozenDisplay display()
    {
        const DisplayInfo d = screens->displays().front();
        return {d.id, d.rect, QImage(int(d.rect.width()), int(d.rect.height()), kImageFormat)};
    }

    struct Outcome {
        std::optional<QImage> image;
        int frames = 0;
        bool noOverlap = false;
        bool tooLow = false;
    };
    Outcome run(const Rect& area, const std::function<void(int)>& onFrame = {})
    {
        ScrollCapture capture(area, display(), {*screens, *input, *keys});
        Outcome out;
        QEventLoop loop;
        bool done = false;
        capture.onFrame = [&](int frames) {
            out.frames = frames;
            if (onFrame) onFrame(frames);
        };
        capture.run([&](std::optional<QImage> image) {
            out.image = std::move(image);
            done = true;
            loop.quit();
        });
        if (!done) loop.exec();
        out.noOverlap = capture.noOverlap();
        out.tooLow = capture.tooLow();
        return out;
    }

    void xtermScrollBack(const QString& print, int lines);

    // Escape is free for others again and the pointer is back.
    void expectGivenBack()
    {
        TestClient other;
        const xcb_keycode_t escape = other.keyCodeFor(XK_Escape);
        EXPECT_TRUE(other.grabKey(escape, 0)) << "Escape is still grabbed";
        other.ungrabKey(escape, 0);
        EXPECT_EQ(input->pointerPosition(), pointerBefore);
    }

    const Point pointerBefore{1500, 900};
    std::shared_ptr<X11Connection> connection;
    std::shared_ptr<X11Connection> keyConnection;
    std::shared_ptr<X11WindowList> list;
    std::unique_ptr<X11ScreenService> screens;
    std::unique_ptr<X11InputService> input;
    std::unique_ptr<X11HotKeyService> keys;
};

// The test application, started with `args`; its viewport once the window manager has
// placed it.
struct ScrollingPage {
    explicit ScrollingPage(const QStringList& args)
    {
        const QString program = QFileInfo(qEnvironmentVariable("GLIMSO_X11_TESTS")).dir().filePath("glimso_scrolling_page");
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, args);
        process.waitForStarted(5000);
        // Placed when the last report has stood for half a second.
        QElapsedTimer still;
        waitUntil([&] {
            if (process.canReadLine()) {
                const QStringList v = QString::fromUtf8(process.readAll()).trimmed().split('\n').last().split(' ');
                if (v.size() == 5) viewport = Rect(v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble());
                still.start();
            }
            return still.isValid() && still.elapsed() > 500;
        });
    }
    ~ScrollingPage()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    QProcess process;
    Rect viewport = Rect::null();
};

bool uniform(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
}

} // namespace

TEST_F(ScrollX11, AQtScrollAreaIsJoinedRowForRow)
{
    ScrollingPage app({"--rows", "3000", "--width", "400", "--height", "500"});
    ASSERT_FALSE(app.viewport.isNull());
    const Outcome out = run(app.viewport);
    ASSERT_TRUE(out.image);
    EXPECT_FALSE(out.noOverlap);
    const QImage page = test::makePage(400, 3000);
    ASSERT_EQ(out.image->size(), page.size()) << out.frames << " frames";
    for (int y = 0; y < page.height(); ++y)
        ASSERT_EQ(std::memcmp(out.image->constScanLine(y), page.constScanLine(y), 400 * 4), 0) << "row " << y;
    expectGivenBack();
}

TEST_F(ScrollX11, EscStopsTheRunAndTheFramesSoFarAreJoined)
{
    ScrollingPage app({"--rows", "20000", "--width", "400", "--height", "500"});
    ASSERT_FALSE(app.viewport.isNull());
    // Pressed as the third frame is stored: it arrives during the third wait.
    const Outcome out = run(app.viewport, [](int frames) {
        if (frames == 3) QProcess::execute("xdotool", {"key", "Escape"});
    });
    ASSERT_TRUE(out.image);
    EXPECT_EQ(out.frames, 3);
    const QImage page = test::makePage(400, 20000);
    ASSERT_GT(out.image->height(), 500);
    for (int y = 0; y < out.image->height(); y += 3)
        ASSERT_EQ(std::memcmp(out.image->constScanLine(y), page.constScanLine(y), 400 * 4), 0) << "row " << y;
    expectGivenBack();
}

// Entries of 150 rows under Qt's notch of 60: one notch could have moved 60 or 210 and no
// notch moves 210, so the run goes on in scrolls shorter than an entry and joins the list
// row for row.
TEST_F(ScrollX11, AListOfIdenticalEntriesIsJoinedRowForRow)
{
    ScrollingPage app({"--rows", "3000", "--width", "400", "--height", "500", "--repeat", "150"});
    ASSERT_FALSE(app.viewport.isNull());
    const Outcome out = run(app.viewport);
    ASSERT_TRUE(out.image);
    EXPECT_FALSE(out.noOverlap);
    const QImage page = test::makeRepeatingPage(400, 3000, 150);
    ASSERT_EQ(out.image->size(), page.size()) << out.frames << " frames";
    for (int y = 0; y < page.height(); ++y)
        ASSERT_EQ(std::memcmp(out.image->constScanLine(y), page.constScanLine(y), 400 * 4), 0) << "row " << y;
    expectGivenBack();
}

// A strip lower than Qt's notch of 60 plus the 40 rows two frames share: the first pair
// cannot match, and the run says the area is too low for the wheel.
TEST_F(ScrollX11, AnAreaLowerThanANotchIsToldSo)
{
    ScrollingPage app({"--rows", "3000", "--width", "400", "--height", "90"});
    ASSERT_FALSE(app.viewport.isNull());
    const Outcome out = run(app.viewport);
    EXPECT_TRUE(out.noOverlap);
    EXPECT_TRUE(out.tooLow);
    expectGivenBack();
}

// xterm draws its scroll-back itself, and a wheel notch moves it by whole lines: lines of
// distinct text, and lines that differ only in a counter (in 64 samples a row, a shift by
// whole lines of those looks like no shift at all).
TEST_F(ScrollX11, XtermScrollBackIsJoinedWithEveryLineOnce)
{
    constexpr int lines = 300;
    for (const QString& print :
         {QStringLiteral("for i in $(seq 1 %1); do echo \"$i $(echo $i | md5sum)\"; done").arg(lines),
          QStringLiteral("seq -f 'row %05g qwertyuiop asdfghjkl zxcvbnm' 1 %1").arg(lines)}) {
        SCOPED_TRACE(print.toStdString());
        xtermScrollBack(print, lines);
    }
}

// Prints `lines` lines in an xterm with `print`, scrolls back to the top and checks the
// scrolling capture of its text area: as high as the text, no line twice.
void ScrollX11::xtermScrollBack(const QString& print, int lines)
{
    TestClient client;
    QTemporaryDir folder;
    const QString printed = folder.filePath("printed");
    Program term("xterm", {"-geometry", "80x24+300+200", "-b", "0", "-sl", "2000", "-e", "sh", "-c",
                           print + QStringLiteral("; touch '%1'; exec sleep 600").arg(printed)});
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(printed); }));
    std::optional<WindowEntry> entry;
    ASSERT_TRUE(waitUntil([&] {
        for (const X11Window& e : list->list())
            if (e.entry.info.pid == term.pid()) entry = e.entry;
        return entry.has_value();
    }));
    // The text area: the client window, without border.
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(client.get(), xcb_get_geometry(client.get(), entry->client), nullptr));
    XcbReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        client.get(), xcb_translate_coordinates(client.get(), entry->client, client.root(), 0, 0), nullptr));
    ASSERT_TRUE(geometry && origin);
    const Rect area(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    const int lineHeight = geometry->height / 24;

    // To the top of the scroll-back, and wait until the text stands still.
    input->scrollWheel(area.center(), -lines);
    QImage before;
    ASSERT_TRUE(waitUntil([&] {
        const QImage now = screens->captureRegion(area, {}).image;
        const bool settled = !before.isNull() && now == before && !uniform(now);
        before = now;
        return settled;
    }));
    input->warpPointer(pointerBefore);

    const Outcome out = run(area);
    ASSERT_TRUE(out.image);
    EXPECT_FALSE(out.noOverlap);
    // Every line printed, and the line with the cursor.
    EXPECT_EQ(out.image->height(), (lines + 1) * lineHeight) << out.frames << " frames";
    // No band of one line's height occurs twice where the text is.
    QSet<QByteArray> bands;
    const int rowBytes = out.image->width() * 4;
    for (int y = 0; y + lineHeight <= lines * lineHeight && y + lineHeight <= out.image->height(); ++y) {
        QCryptographicHash hash(QCryptographicHash::Md5);
        for (int r = y; r < y + lineHeight; ++r)
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(out.image->constScanLine(r)), rowBytes));
        EXPECT_FALSE(bands.contains(hash.result())) << "rows " << y << " to " << y + lineHeight << " occur twice";
        bands.insert(hash.result());
    }
    expectGivenBack();
}
