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

// A history menu with its own settings, folder, clipboard and viewer. The order of the members
// matters: history is built from the ones above it, so it comes last and is destroyed first. The
// folder is asked for through the callback and does not exist until something makes it.
struct Menu {
    TempSettings temp;
    std::unique_ptr<AppSettings> settings = temp.open();
    QTemporaryDir dir;
    QString folder = dir.filePath("History");
    FakeClipboard clipboard;
    FakeFileViewer viewer;
    QMenu menu;
    HistoryMenu history{&menu, *settings, clipboard, viewer, [this] { return folder; }};

    // Each row as "title", "title ▸" for a submenu, "-" for a separator, "(off)" appended
    // when disabled.
    QStringList rows()
    {
        // QMenu emits this signal just before it shows, so emitting it by hand rebuilds the rows
        // without a window. Actions fetched before this call may be gone after it; take them from
        // the menu again.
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
    // The capture is on disk before history is turned off, and the last check shows that opening
    // the menu did not delete it.
    CaptureHistory::add(m.folder, QImage(4, 4, QImage::Format_RGB32));
    m.settings->setKeepHistory(false);
    EXPECT_EQ(m.rows(), QStringList{"History is off (turn it on in Settings) (off)"});
    EXPECT_EQ(CaptureHistory::entries(m.folder).size(), 1);
}

TEST(HistoryMenu, EmptyHistoryOffersTheFolderAndNoClear)
{
    Menu m;
    m.settings->setKeepHistory(true);
    EXPECT_EQ(m.rows(), (QStringList{"No captures yet (off)", "-", "Open History Folder", "Clear History (off)"}));
    // Row 2 is "Open History Folder", after the placeholder and the separator.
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
    QThread::msleep(2);
    CaptureHistory::add(m.folder, QImage(20, 400, QImage::Format_RGB32));
    const QStringList rows = m.rows();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_TRUE(rows[0].endsWith(" ▸"));
    EXPECT_EQ(rows.mid(2), (QStringList{"-", "Open History Folder", "Clear History"}));
    const QAction* newest = m.menu.actions()[0];
    // The newer picture is 20 x 400: at 36 points high it would be 1.8 wide, which is raised to
    // 20. The icon has two pixels per point, hence 40 x 72. The wide picture would give another
    // size, so this also proves the order.
    EXPECT_EQ(newest->icon().availableSizes().value(0), QSize(40, 72));
    QStringList inner;
    for (const QAction* a : newest->menu()->actions()) inner << a->text();
    EXPECT_EQ(inner, (QStringList{"Copy", "Show in Folder"}));

    m.menu.actions()[4]->trigger(); // Clear History
    EXPECT_EQ(m.rows(), (QStringList{"No captures yet (off)", "-", "Open History Folder", "Clear History (off)"}));
}

TEST(HistoryMenu, EntryTitlesHaveSecondsAndUnknownDatesShowNow)
{
    const QDateTime when(QDate(2025, 3, 7), QTime(14, 5, 9));
    // "5:09" is found in both 14:05:09 and 2:05:09, so a 12-hour or a 24-hour clock passes.
    EXPECT_TRUE(HistoryMenu::entryTitle(when).contains("5:09")) << HistoryMenu::entryTitle(when).toStdString();
    EXPECT_FALSE(HistoryMenu::entryTitle(std::nullopt).isEmpty());
}
