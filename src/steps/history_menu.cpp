/*
 * Refills a menu with the stored captures whenever it is about to show. A rebuild first drops the
 * old items and submenus, then adds either one disabled line, when history is off, or a submenu
 * for each entry and the two folder commands. The click handlers of an entry keep its path by
 * value, while the folder commands ask for the folder again when clicked, so they act on the one
 * then in force.
 */
#include "steps/history_menu.h"

#include "platform/clipboard.h"
#include "platform/file_viewer.h"
#include "settings/app_settings.h"
#include "steps/capture_history.h"

#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QProxyStyle>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/locid.h>

namespace glimso {

namespace {

// Qt's own menus draw icons at the small-icon size, 16 pixels: thumbnails need their 36
// points. (Tray menus drawn by the desktop size them themselves.)
class ThumbnailMenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SmallIconSize) return 36;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

// The settings, clipboard and viewer are kept by reference and must outlive this object; the menu
// is held by a guarded pointer and may go first.
HistoryMenu::HistoryMenu(QMenu* menu, const AppSettings& settings, Clipboard& clipboard, FileViewer& viewer,
                         std::function<QString()> folder, QObject* parent)
    : QObject(parent), m_menu(menu), m_settings(settings), m_clipboard(clipboard), m_viewer(viewer),
      m_folder(std::move(folder))
{
    auto* style = new ThumbnailMenuStyle;
    style->setParent(menu); // lives as long as the menu that uses it
    menu->setStyle(style);
    connect(menu, &QMenu::aboutToShow, this, &HistoryMenu::rebuild);
}

QString HistoryMenu::entryTitle(const std::optional<QDateTime>& date)
{
    const qint64 ms = (date ? *date : QDateTime::currentDateTimeUtc()).toMSecsSinceEpoch();
    // ICU has the short-date, medium-time style (time with seconds) Qt lacks. Making a
    // formatter costs more than the rest of a row: one per locale, kept.
    static QString formatLocale;
    static std::unique_ptr<icu::DateFormat> format;
    const QString locale = QLocale().name();
    // A locale change since the last call replaces the formatter. A failed creation leaves it
    // null, so Qt's format is used and the next call tries again.
    if (!format || locale != formatLocale) {
        format.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, icu::DateFormat::kMedium,
                                                             icu::Locale(locale.toUtf8().constData())));
        formatLocale = locale;
    }
    if (!format) return QLocale().toString(QDateTime::fromMSecsSinceEpoch(ms), QLocale::ShortFormat);
    icu::UnicodeString text;
    format->format(UDate(ms), text);
    // Both strings are UTF-16, and QString copies the characters before the ICU buffer goes.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

void HistoryMenu::rebuild()
{
    if (!m_menu) return;
    m_menu->clear();
    // Clearing the menu removes its items but not the submenu widgets, which are its children and
    // would pile up with each opening. A submenu already gone reads as null, which delete ignores.
    for (const QPointer<QMenu>& entry : std::as_const(m_entryMenus)) delete entry.data();
    m_entryMenus.clear();

    if (!m_settings.keepHistory()) {
        m_menu->addAction(tr("History is off (turn it on in Settings)"))->setEnabled(false);
        return;
    }
    const QString folder = m_folder();
    const auto entries = CaptureHistory::entries(folder);
    if (entries.isEmpty()) m_menu->addAction(tr("No captures yet"))->setEnabled(false);
    for (const auto& entry : entries) {
        auto* entryMenu = new QMenu(entryTitle(entry.date), m_menu);
        const QImage thumbnail = CaptureHistory::thumbnail(entry.path);
        if (!thumbnail.isNull()) entryMenu->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
        // Copied for the handlers, since the list of entries is gone by the time one is clicked.
        const QString path = entry.path;
        connect(entryMenu->addAction(tr("Copy")), &QAction::triggered, this,
                [this, path] { CaptureHistory::copyToClipboard(path, m_clipboard); });
        connect(entryMenu->addAction(tr("Show in Folder")), &QAction::triggered, this,
                [this, path] { m_viewer.reveal(path); });
        m_menu->addMenu(entryMenu);
        m_entryMenus << entryMenu;
    }
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("Open History Folder")), &QAction::triggered, this, [this] {
        const QString folder = m_folder();
        QDir().mkpath(folder); // the folder opens even before the first capture
        m_viewer.openFolder(folder);
    });
    QAction* clear = m_menu->addAction(tr("Clear History"));
    clear->setEnabled(!entries.isEmpty());
    connect(clear, &QAction::triggered, this, [this] { CaptureHistory::clear(m_folder()); });
}

} // namespace glimso
