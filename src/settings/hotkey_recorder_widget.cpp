#include "settings/hotkey_recorder_widget.h"

#include "core/button_room.h"
#include "settings/hotkey_recorder.h"
#include "settings/qt_key_codes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace glimso {
namespace {

constexpr int kButtonMinimumWidth = 110;

QFont captionFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.85);
    return font;
}

QString slotTitle(HotKeySlot slot)
{
    return slot == HotKeySlot::capture ? HotKeyRecorderWidget::tr("Capture area")
                                       : HotKeyRecorderWidget::tr("Capture last region again");
}

} // namespace

HotKeyRecorderWidget::HotKeyRecorderWidget(AppSettings& settings, HotKeyManager& hotKeys,
                                           HotKeySlot slot, std::function<void()> updateMenu,
                                           QWidget* parent)
    : QWidget(parent)
{
    // Made in the body: the recorder's construction already delivers events (ChildAdded)
    // to event() below, which must then find no recorder rather than garbage.
    m_recorder = new HotKeyRecorder(settings, hotKeys, slot, std::move(updateMenu), this);
    m_icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    QIcon warning = QIcon::fromTheme(QStringLiteral("dialog-warning"),
                                     style()->standardIcon(QStyle::SP_MessageBoxWarning));
    m_icon->setPixmap(warning.pixmap(iconSize, iconSize));
    m_icon->setAccessibleName(tr("Warning"));

    m_message = new QLabel(this);
    m_message->setFont(captionFont(font()));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_button = new QPushButton(this);
    m_button->setMinimumWidth(kButtonMinimumWidth);
    m_button->setAutoDefault(false);
    m_button->setAccessibleName(slotTitle(slot));

    m_reset = new QToolButton(this);
    m_reset->setAutoRaise(true);
    m_reset->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo"),
                                      style()->standardIcon(QStyle::SP_ArrowBack)));
    m_reset->setToolTip(m_recorder->resetToolTip());
    m_reset->setAccessibleName(m_recorder->resetToolTip());

    // The message goes under the button, over the row's whole width: beside it, it had a
    // column of a hundred points and wrapped into four or five lines.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_button);
    buttons->addWidget(m_reset);
    auto* message = new QHBoxLayout;
    message->setSpacing(8);
    message->addWidget(m_icon, 0, Qt::AlignTop);
    message->addWidget(m_message, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(buttons);
    layout->addLayout(message);

    connect(m_button, &QPushButton::clicked, this, &HotKeyRecorderWidget::toggleRecording);
    connect(m_reset, &QToolButton::clicked, this,
            [this] { m_recorder->apply(m_recorder->defaultCombo()); });
    connect(m_recorder, &HotKeyRecorder::stateChanged, this, &HotKeyRecorderWidget::refresh);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    refresh();
}

HotKeyRecorderWidget::~HotKeyRecorderWidget()
{
    // First: ~QWidget moves the focus off our children after this body has run, and the
    // application would report that to a row that is no longer one.
    disconnect(qApp, nullptr, this, nullptr);
    m_recorder->stop(); // gives the keyboard back through refresh()
    if (m_grabbing) releaseKeyboard();
}

void HotKeyRecorderWidget::toggleRecording()
{
    if (m_recorder->recording())
        m_recorder->stop();
    else
        m_recorder->start();
}

void HotKeyRecorderWidget::refresh()
{
    const bool recording = m_recorder->recording();
    // The grab follows the recording state, whichever way recording ended.
    if (recording && !m_grabbing && isVisible()) {
        m_button->setFocus(Qt::OtherFocusReason);
        grabKeyboard();
        m_grabbing = true;
    } else if (!recording && m_grabbing) {
        releaseKeyboard();
        m_grabbing = false;
    }

    m_button->setText(m_recorder->buttonTitle());
    m_button->setMinimumWidth(std::max(
        kButtonMinimumWidth,
        ButtonRoom::width(m_button->fontMetrics().horizontalAdvance(m_button->text()), m_button->sizeHint().width())));
    m_button->setAccessibleDescription(m_recorder->buttonTitle());
    // The accent colour while recording.
    QPalette palette = QApplication::palette(m_button);
    if (recording) {
        palette.setColor(QPalette::Button, palette.color(QPalette::Highlight));
        palette.setColor(QPalette::ButtonText, palette.color(QPalette::HighlightedText));
    }
    m_button->setPalette(palette);

    const HotKeyRecorder::Message message = m_recorder->message();
    m_message->setText(message.text);
    m_message->setAccessibleName(message.text);
    m_message->setVisible(message.kind != HotKeyRecorder::MessageKind::none);
    m_icon->setVisible(message.kind == HotKeyRecorder::MessageKind::taken);
    QPalette messagePalette = QApplication::palette(m_message);
    if (message.kind == HotKeyRecorder::MessageKind::error)
        messagePalette.setColor(QPalette::WindowText, QColor(0xd7, 0x26, 0x1e));
    else if (message.kind == HotKeyRecorder::MessageKind::taken)
        messagePalette.setColor(QPalette::WindowText, QColor(0xe0, 0x7b, 0x00));
    m_message->setPalette(messagePalette);

    m_reset->setVisible(m_recorder->showsReset());
}

bool HotKeyRecorderWidget::event(QEvent* event)
{
    if (m_recorder && m_recorder->recording()) {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // No menu or window shortcut may take the key while recording.
            event->accept();
            return true;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Holding Ctrl and then pressing P counts as one press of P with Ctrl among its
            // modifiers. Ctrl by itself and repeats of a held key are swallowed without reaching
            // the recorder, so they bring up no hint.
            if (!QtKeyCodes::isModifierKey(key->key()) && !key->isAutoRepeat())
                m_recorder->handleKeyPress(QtKeyCodes::keyPress(key->key(), key->modifiers()));
            // Accepted even if this press has just ended the recording, so the key does not go on
            // to a parent widget.
            event->accept();
            return true;
        }
        case QEvent::KeyRelease:
            // The releases belong to presses swallowed above, so they are kept from other handlers
            // as well.
            event->accept();
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void HotKeyRecorderWidget::hideEvent(QHideEvent* event)
{
    // Stopping leads to refresh(), which releases the keyboard; a hidden row must not keep it.
    // Nothing happens when no recording is running.
    m_recorder->stop();
    QWidget::hideEvent(event);
}

// Focus moving to another control, or the window losing it, ends recording.
void HotKeyRecorderWidget::onFocusChanged(QWidget* now)
{
    if (!m_recorder->recording()) return;
    // Focus on the row or one of its own buttons keeps recording. A null `now` means that no
    // widget of the application has the focus, which falls through to stop().
    if (now && (now == this || isAncestorOf(now))) return;
    m_recorder->stop();
}

} // namespace glimso
