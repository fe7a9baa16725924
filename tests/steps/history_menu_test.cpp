// The "Recent Captures" submenu as it is rebuilt on every opening.
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_file_viewer.h"
#include "settings/settings_test_support.h"
#include "steps/capture_history.h"
#include "steps/history_menu.h"
#include "steps/steps_test_support.h"

#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// The order of the members matters: history comes last because it is built from references to
// those above it, and so it is also destroyed first.
struct Menu {
    TempSettings temp;
    std::unique_ptr<AppSettings> settings = temp.open();
    QTemporaryDir dir;
    QString folder = dir.filePath("History");
    FakeClipboard clipboard;
    FakeFileViewer viewer;
    QMenu menu;
    // The callback captures this and reads the folder when it is called, so a Menu has to stay
    // where it was constructed.
    HistoryMenu history{&menu, *settings, clipboard, viewer, [this] { return folder; }};

    // Each row as "title", "title ▸" for a submenu, "-" for a separator, "(off)" appended
    // when disabled.
    QStringList rows()
    {
        // Sends the signal a real opening sends, without popping up a window. As the rows are
        // rebuilt on it, take pointers from menu.actions() after the last call of rows().
        emit menu.aboutToShow();
        QStringList result;
        for (const QAction* a : menu.actions())
            result << (a->isSeparator() ? QStringLiteral("-")
                                        : a->text() + (a->menu() ? " ▸" : "") + (a->isEnabled() ? "" : " (off)"));
        return result;
    }
};

} // namespace

TEST(HistoryMenu, WithHistoryOffOnlySaysSoEvenWithEntriesOnDisk)
{
    Menu m;
    // With a capture on disk, the single row below cannot be the result of an empty folder. The
    // last check shows that switching history off deletes nothing.
    CaptureHistory::add(m.folder, QImage(4, 4, QImage::Format_RGB32));
    m.settings->setKeepHistory(false);
    // The second "(off)" is the one rows() appends to a disabled row, not part of the title.
    EXPECT_EQ(m.rows(), QStringList{"History is off (turn it on in Settings) (off)"});
    EXPECT_EQ(CaptureHistory::entries(m.folder).size(), 1);
}

TEST(HistoryMenu, EmptyHistoryOffersTheFolderAndNoClear)
{
    Menu m;
    m.settings->setKeepHistory(true);
    EXPECT_EQ(m.rows(), (QStringList{"No captures yet (off)", "-", "Open History Folder", "Clear History (off)"}));
    // Index 2, because the separator is an action too and takes index 1.
    m.menu.actions()[2]->trigger();
    EXPECT_TRUE(QFileInfo(m.folder).isDir()) << "opened before the first capture, it is made";
    EXPECT_EQ(m.viewer.opened, QStringList{m.folder});
}

TEST(HistoryMenu, EntriesAreRebuiltOnEveryOpeningNewestFirst)
{
    Menu m;
    m.settings->setKeepHistory(true);
    QImage wide(400, 20, QImage::Format_RGB32);
    wide.fill(Qt::yellow);
    CaptureHistory::add(m.folder, wide);
    // File names count milliseconds, so the pause gives the two captures different times and makes
    // one of them clearly the newest.
    QThread::msleep(2);
    CaptureHistory::add(m.folder, QImage(20, 400, QImage::Format_RGB32));
    const QStringList rows = m.rows();
    // Two captures, the separator and the two commands.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_FALSE(rows[0].endsWith(" ▸")) << "a row of its own, not a submenu";
    EXPECT_EQ(rows.mid(2), (QStringList{"-", "Open History Folder", "Clear History"}));
    const QAction* newest = m.menu.actions()[0];
    // The newest capture is the 20 x 400 one. At 36 high it would be 1.8 wide, which is raised to
    // 20, and the icon holds twice that in pixels: 40 x 72. The 400 x 20 capture would give 240 x
    // 72, so the size also proves the order.
    EXPECT_EQ(newest->icon().availableSizes().value(0), QSize(40, 72));
    EXPECT_EQ(newest->toolTip(), "Click to copy · Alt+click to show in folder · Shift+click to pin to the screen");
    EXPECT_TRUE(m.menu.toolTipsVisible());

    m.menu.actions()[4]->trigger(); // Clear History
    // The menu has to be opened again for the cleared state to show.
    EXPECT_EQ(m.rows(), (QStringList{"No captures yet (off)", "-", "Open History Folder", "Clear History (off)"}));
}

// Each capture was a submenu with "Copy" and "Show in Folder": a click copies it, and with
// Alt held, read when the row is chosen, shows its file instead.
TEST(HistoryMenu, AClickCopiesTheCaptureAndAnAltClickShowsItsFile)
{
    Menu m;
    m.settings->setKeepHistory(true);
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const auto entry = CaptureHistory::add(m.folder, red);
    ASSERT_TRUE(entry);
    Qt::KeyboardModifiers held = Qt::NoModifier;
    m.history.heldKeys = [&held] { return held; };
    m.rows();
    QAction* row = m.menu.actions()[0];

    row->trigger();
    // An ASSERT, since current() is dereferenced next and needs a write to have happened.
    ASSERT_EQ(m.clipboard.writes().size(), 1);
    EXPECT_EQ(m.clipboard.current()->image.size(), QSize(30, 20));
    EXPECT_EQ(m.clipboard.current()->file, *entry);
    EXPECT_TRUE(m.viewer.revealed.isEmpty());

    held = Qt::AltModifier;
    row->trigger();
    EXPECT_EQ(m.viewer.revealed, QStringList{*entry});
    // Still the one write of the plain click: showing the file copies nothing.
    EXPECT_EQ(m.clipboard.writes().size(), 1);

    // Alt has to be the only modifier held. The keypad flag is ignored, but Shift, or Meta, beside
    // Alt turns the reveal off.
    const std::pair<Qt::KeyboardModifiers, bool> cases[] = {
        {Qt::NoModifier, false},
        {Qt::AltModifier, true},
        {Qt::AltModifier | Qt::KeypadModifier, true},
        {Qt::AltModifier | Qt::ShiftModifier, false},
        {Qt::ControlModifier, false},
        {Qt::MetaModifier | Qt::AltModifier, false},
    };
    for (const auto& [keys, reveals] : cases) EXPECT_EQ(HistoryMenu::revealsFile(keys), reveals) << keys;
}

// With Shift held the row pins its capture; nothing is copied or shown then, and a menu
// that cannot pin copies as a click does.
TEST(HistoryMenu, AShiftClickPinsTheCapture)
{
    Menu m;
    m.settings->setKeepHistory(true);
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const auto entry = CaptureHistory::add(m.folder, red);
    ASSERT_TRUE(entry);
    m.history.heldKeys = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    m.rows();
    // onPin is not set yet, so this click takes the fallback.
    m.menu.actions()[0]->trigger();
    EXPECT_EQ(m.clipboard.writes().size(), 1); // no pin yet: copied

    QStringList pinned;
    m.history.onPin = [&pinned](const QString& path) { pinned << path; };
    m.menu.actions()[0]->trigger();
    EXPECT_EQ(pinned, QStringList{*entry});
    // The one write is from the click before onPin was set; pinning added none.
    EXPECT_EQ(m.clipboard.writes().size(), 1);
    EXPECT_TRUE(m.viewer.revealed.isEmpty());

    // The same rule as for Alt, with Shift as the only modifier. Shift and Alt together are false
    // in both tables, so that pair neither pins nor reveals.
    const std::pair<Qt::KeyboardModifiers, bool> cases[] = {
        {Qt::NoModifier, false},
        {Qt::ShiftModifier, true},
        {Qt::ShiftModifier | Qt::KeypadModifier, true},
        {Qt::ShiftModifier | Qt::AltModifier, false},
        {Qt::ShiftModifier | Qt::ControlModifier, false},
        {Qt::AltModifier, false},
    };
    for (const auto& [keys, pins] : cases) EXPECT_EQ(HistoryMenu::pinsFile(keys), pins) << keys;
}

// A 3:2 capture was drawn 36 × 24 and a 2000 × 1 one about 36 × 10: thumbnails are 36
// high, as wide as the capture's proportions give within 20…120, as the menu draws them.
TEST(HistoryMenu, ThumbnailsAreDrawn36HighAtTheirOwnWidth)
{
    // 300 x 200 gives 36 * 300 / 200 = 54. 2000 x 1 would be far wider than 120 and is cut to it,
    // and 20 x 400 would be 1.8 wide and is raised to 20.
    const std::pair<QSize, QSize> cases[] = {
        {{300, 200}, {54, 36}}, {{2000, 1}, {120, 36}}, {{20, 400}, {20, 36}}, {{36, 36}, {36, 36}}};
    for (const auto& [capture, drawn] : cases) {
        SCOPED_TRACE(testing::Message() << capture.width() << "x" << capture.height());
        // A new menu and folder for each case, so row 0 is always the capture just added.
        Menu m;
        m.settings->setKeepHistory(true);
        QImage image(capture, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 255));
        ASSERT_TRUE(CaptureHistory::add(m.folder, image));
        m.rows();
        // The menu is never popped up, so its style and size are settled by hand before it is
        // drawn into an image.
        m.menu.ensurePolished();
        m.menu.adjustSize();
        const QImage shown = m.menu.grab().toImage();
        // Grows from an empty rectangle to the bounds of all magenta pixels, which is the
        // thumbnail as it was really drawn.
        QRect magenta;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                // The limits leave room for slightly altered colours.
                if (c.red() > 200 && c.blue() > 200 && c.green() < 60) magenta |= QRect(x, y, 1, 1);
            }
        EXPECT_EQ(magenta.size(), drawn);
        // The date is written after the thumbnail, not over it.
        const QRect row = m.menu.actionGeometry(m.menu.actions()[0]);
        EXPECT_GE(row.height(), 36);
        // The row has to reach at least from the thumbnail's right edge across the full width of
        // its text.
        EXPECT_GE(row.width(), magenta.right() + m.menu.fontMetrics().horizontalAdvance(m.menu.actions()[0]->text()));
    }
}

TEST(HistoryMenu, EntryTitlesHaveSecondsAndUnknownDatesShowNow)
{
    const QDateTime when(QDate(2025, 3, 7), QTime(14, 5, 9));
    // "5:09" is found in both 14:05:09 and 2:05:09, so the check holds for 24-hour and 12-hour
    // formats.
    EXPECT_TRUE(HistoryMenu::entryTitle(when).contains("5:09")) << HistoryMenu::entryTitle(when).toStdString();
    EXPECT_FALSE(HistoryMenu::entryTitle(std::nullopt).isEmpty());
}
