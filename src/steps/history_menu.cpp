#include "steps/history_menu.h"

#include "platform/clipboard.h"
#include "platform/file_viewer.h"
#include "settings/app_settings.h"
#include "steps/capture_history.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/locid.h>

namespace glimso {

namespace {

constexpr int kThumbnailHeight = 36;
constexpr int kThumbnailMaxWidth = 120;

// Qt's own menus draw an icon in a square of the small-icon size: a thumbnail 36 high and
// up to 120 wide was drawn into 36 × 36, a 3:2 capture 36 × 24. The rows stay 36 high; the
// icon column is as wide as the widest thumbnail, and each thumbnail is drawn at its own
// width there. (Tray menus drawn by the desktop size them themselves.)
class ThumbnailMenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SmallIconSize) return kThumbnailHeight;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option); type == CT_MenuItem && item) {
            QStyleOptionMenuItem wide = widened(*item);
            QSize row = QProxyStyle::sizeFromContents(type, &wide, size, widget);
            // The style sizes the icon as a square: a wide thumbnail would get a low row.
            if (!item->icon.isNull()) row.setHeight(std::max(row.height(), kThumbnailHeight + 4));
            return row;
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The row without its icon, its text after the wide column; then the thumbnail.
        QStyleOptionMenuItem row = widened(*item);
        row.icon = QIcon();
        QProxyStyle::drawControl(element, &row, painter, widget);
        if (item->icon.isNull()) return;
        const bool enabled = item->state & State_Enabled;
        const QIcon::Mode mode = !enabled ? QIcon::Disabled : (item->state & State_Selected) ? QIcon::Active : QIcon::Normal;
        const QPixmap thumbnail = item->icon.pixmap(QSize(kThumbnailMaxWidth, kThumbnailHeight),
                                                    painter->device()->devicePixelRatio(), mode);
        QRect place(QPoint(0, 0), thumbnail.deviceIndependentSize().toSize());
        place.moveTopLeft(QPoint(item->rect.left() + kColumnInset,
                                 item->rect.top() + (item->rect.height() - place.height()) / 2));
        painter->drawPixmap(visualRect(item->direction, item->rect, place).topLeft(), thumbnail);
    }

private:
    static constexpr int kColumnInset = 6;

    static QStyleOptionMenuItem widened(const QStyleOptionMenuItem& item)
    {
        QStyleOptionMenuItem wide = item;
        // Every row of a menu with thumbnails, so that all texts line up.
        if (wide.maxIconWidth > 0) wide.maxIconWidth = std::max(wide.maxIconWidth, kThumbnailMaxWidth + 2 * kColumnInset);
        return wide;
    }
};

} // namespace

HistoryMenu::HistoryMenu(QMenu* menu, const AppSettings& settings, Clipboard& clipboard, FileViewer& viewer,
                         std::function<QString()> folder, QObject* parent)
    : QObject(parent), m_menu(menu), m_settings(settings), m_clipboard(clipboard), m_viewer(viewer),
      m_folder(std::move(folder))
{
    auto* style = new ThumbnailMenuStyle;
    style->setParent(menu); // lives as long as the menu that uses it
    menu->setStyle(style);
    menu->setToolTipsVisible(true);
    heldKeys = [] { return QGuiApplication::queryKeyboardModifiers(); };
    connect(menu, &QMenu::aboutToShow, this, &HistoryMenu::rebuild);
}

bool HistoryMenu::revealsFile(Qt::KeyboardModifiers held)
{
    return (held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::AltModifier;
}

bool HistoryMenu::pinsFile(Qt::KeyboardModifiers held)
{
    return (held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::ShiftModifier;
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

    if (!m_settings.keepHistory()) {
        m_menu->addAction(tr("History is off (turn it on in Settings)"))->setEnabled(false);
        return;
    }
    const QString folder = m_folder();
    const auto entries = CaptureHistory::entries(folder);
    if (entries.isEmpty()) m_menu->addAction(tr("No captures yet"))->setEnabled(false);
    for (const auto& entry : entries) {
        QAction* row = m_menu->addAction(entryTitle(entry.date));
        const QImage thumbnail = CaptureHistory::thumbnail(entry.path);
        if (!thumbnail.isNull()) row->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
        row->setToolTip(tr("Click to copy · Alt+click to show in folder · Shift+click to pin to the screen"));
        connect(row, &QAction::triggered, this, [this, path = entry.path] {
            const Qt::KeyboardModifiers held = heldKeys ? heldKeys() : Qt::NoModifier;
            if (revealsFile(held))
                m_viewer.reveal(path);
            else if (pinsFile(held) && onPin)
                onPin(path);
            else
                CaptureHistory::copyToClipboard(path, m_clipboard);
        });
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
