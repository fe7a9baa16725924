/*
 * Builds the onboarding dialog once and keeps it in step with the permission monitor it owns. The
 * monitor's change signals, present() and the accessibility button all lead to updateView(), which
 * gathers the inputs afresh, has onboardingView() compute the view and copies the result into the
 * widgets. present() starts the monitor and done() stops it, so polling lasts as long as the
 * window is open. finish() stores the completion flag before closing, while done() stores it when
 * everything is granted.
 */
#include "onboarding/onboarding_window.h"

#include "core/button_room.h"
#include "onboarding/onboarding_state.h"
#include "onboarding/permission_card.h"
#include "onboarding/status_symbol.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace glimso {

namespace {
constexpr int windowWidth = 560;
// The least height; updateView() exceeds it when the contents need more.
constexpr int windowHeight = 520;
constexpr int footerSymbolSize = 16;

// Room around the text, which a Turkish label fills to the border in some styles.
void giveRoom(QPushButton* button)
{
    // Measures the label the button has now, so it has to run again after each change of text.
    button->setMinimumWidth(
        ButtonRoom::width(button->fontMetrics().horizontalAdvance(button->text()), button->sizeHint().width()));
}
} // namespace

OnboardingWindow::OnboardingWindow(PermissionMonitor::Services services, std::function<QString()> shortcutText,
                                   QString statePath, bool desktopHidesWindows, QWidget* parent)
    : QDialog(parent), monitor_(std::move(services)), shortcutText_(std::move(shortcutText)),
      statePath_(std::move(statePath)), desktopHidesWindows_(desktopHidesWindows)
{
    setWindowTitle(tr("Welcome to Glimso"));
    setWindowRole(QStringLiteral("onboarding"));
    setAccessibleName(tr("Welcome to Glimso"));

    auto* mark = new QLabel(this);
    mark->setPixmap(QApplication::windowIcon().pixmap(40, 40));
    mark->setFixedSize(40, 40);
    mark->setAccessibleName(QStringLiteral("Glimso"));
    title_ = new QLabel(this);
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title_->setFont(titleFont);
    header_ = new QLabel(this);
    header_->setWordWrap(true);
    // The palette's placeholder colour makes the line quieter than the title and still follows the
    // theme.
    header_->setForegroundRole(QPalette::PlaceholderText);
    auto* headerWords = new QVBoxLayout;
    headerWords->setSpacing(3);
    headerWords->addWidget(title_);
    headerWords->addWidget(header_);
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(mark, 0, Qt::AlignVCenter);
    header->addLayout(headerWords, 1);

    screenCard_ = new PermissionCard(this);
    accessibilityCard_ = new PermissionCard(this);
    connect(screenCard_, &PermissionCard::actionClicked, this, [this] { monitor_.requestScreenCapture(); });
    connect(accessibilityCard_, &PermissionCard::actionClicked, this, [this] {
        // A refusal changes no permission status, so no monitor signal would announce it; the
        // explicit update is what brings the refusal text onto the card. A later success clears
        // the flag again.
        turnOnRefused_ = !monitor_.turnOnAccessibility();
        updateView();
    });

    footerSymbol_ = new QLabel(this);
    footerSymbol_->setFixedSize(footerSymbolSize, footerSymbolSize);
    footerText_ = new QLabel(this);
    footerText_->setWordWrap(true);
    restart_ = new QPushButton(tr("Restart Glimso"), this);
    restart_->setAccessibleName(tr("Restart Glimso"));
    // Push buttons in a dialog are auto-default by default, and a focused one would then take over
    // Return. Switching this off leaves the choice to updateView().
    restart_->setAutoDefault(false);
    close_ = new QPushButton(this);
    close_->setAutoDefault(false);
    connect(restart_, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without a handler the click does nothing.
        if (onRestart) onRestart();
    });
    connect(close_, &QPushButton::clicked, this, &OnboardingWindow::finish);
    auto* footer = new QHBoxLayout;
    footer->addWidget(footerSymbol_);
    footer->addWidget(footerText_, 1);
    footer->addWidget(restart_);
    footer->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 34, 28, 22);
    layout->setSpacing(18);
    layout->addLayout(header);
    layout->addWidget(screenCard_);
    layout->addWidget(accessibilityCard_);
    layout->addStretch(1);
    layout->addLayout(footer);

    // The status carried by either signal is dropped, because updateView() reads both permissions
    // from the monitor itself.
    connect(&monitor_, &PermissionMonitor::screenRecordingChanged, this, &OnboardingWindow::updateView);
    connect(&monitor_, &PermissionMonitor::accessibilityChanged, this, &OnboardingWindow::updateView);
    // Has to come last: it writes to the labels, cards and buttons created above and measures the
    // finished layout.
    updateView();
}

void OnboardingWindow::present()
{
    monitor_.start();
    updateView(); // the shortcut may have changed since the last opening
    show();
    raise();
    activateWindow();
    // The first thing to do has the keyboard; Space presses it.
    for (PermissionCard* card : {screenCard_, accessibilityCard_})
        if (card->actionButton()->isVisibleTo(this)) {
            // The screen recording card is tried first, so its button gets the focus when both
            // cards offer one.
            card->actionButton()->setFocus();
            return;
        }
    (view_.defaultButton == OnboardingView::DefaultButton::restart ? restart_ : close_)->setFocus();
}

// Safe to repeat at any time after construction, since it recomputes the whole view instead of
// applying a difference. Texts are set before the buttons and the window are measured, as both
// sizes depend on them.
void OnboardingWindow::updateView()
{
    OnboardingInputs inputs;
    inputs.screenRecording = monitor_.screenRecording();
    inputs.accessibility = monitor_.accessibility();
    // Asked anew on each update; a missing callback counts as having no shortcut, which selects
    // the command wording.
    inputs.shortcut = shortcutText_ ? shortcutText_() : QString();
    inputs.turnOnRefused = turnOnRefused_;
    inputs.desktopHidesWindows = desktopHidesWindows_;
    view_ = onboardingView(inputs);

    title_->setText(view_.title);
    header_->setText(view_.header);
    header_->setAccessibleName(view_.header);
    screenCard_->setView(view_.screenRecording);
    accessibilityCard_->setView(view_.accessibility);

    footerText_->setText(view_.footerText);
    footerText_->setAccessibleName(view_.footerText);
    // The tone is resolved against the window's palette, not the label's, so a colour set by an
    // earlier update does not feed into the next one.
    QPalette footerPalette = footerText_->palette();
    footerPalette.setColor(QPalette::WindowText, toneColor(view_.footerTone, palette()));
    footerText_->setPalette(footerPalette);
    const bool symbol = view_.footer != OnboardingView::Footer::waiting;
    footerSymbol_->setVisible(symbol);
    if (symbol)
        footerSymbol_->setPixmap(statusSymbol(view_.footer == OnboardingView::Footer::allSet
                                                  ? PermissionStatus::granted
                                                  : PermissionStatus::needsRestart,
                                              toneColor(view_.footerTone, palette()), footerSymbolSize,
                                              devicePixelRatioF()));

    close_->setText(view_.closeText);
    close_->setAccessibleName(view_.closeText);
    giveRoom(restart_);
    giveRoom(close_);
    // Return presses the default button; "Restart Glimso" has Ctrl+R when it is not it.
    const bool restartIsDefault = view_.defaultButton == OnboardingView::DefaultButton::restart;
    restart_->setDefault(restartIsDefault);
    // An empty key sequence removes Ctrl+R that an earlier update may have set.
    restart_->setShortcut(restartIsDefault ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_R));
    close_->setDefault(view_.defaultButton == OnboardingView::DefaultButton::close);

    // Translations run longer than English: the window grows rather than cut a card off.
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(windowWidth)
                                                     : layout()->totalSizeHint().height();
    // A needed height of 480 gives 520, one of 610 gives 610. Being recomputed each time, the
    // fixed size can also shrink back when texts get shorter.
    setFixedSize(windowWidth, std::max(windowHeight, needed));
}

void OnboardingWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    event->accept();
    // The desktop moves it where it can (X11, Wayland), with its own snapping and edges;
    // else Glimso follows the pointer.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    // Pressing at (500, 300) with the window at (400, 250) stores (100, 50); moving the pointer to
    // (520, 310) then puts the window at (420, 260).
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void OnboardingWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Without a stored offset, as when the desktop has taken over the move, the event goes to the
    // base class.
    if (!dragOffset_ || !(event->buttons() & Qt::LeftButton)) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    move(event->globalPosition().toPoint() - *dragOffset_);
    event->accept();
}

void OnboardingWindow::mouseReleaseEvent(QMouseEvent* event)
{
    dragOffset_.reset();
    QDialog::mouseReleaseEvent(event);
}

void OnboardingWindow::finish()
{
    // The result is not looked at: the window closes even if the flag could not be written, and
    // completed() then keeps its former answer.
    OnboardingState::storeCompleted(statePath_);
    // Closing a visible QDialog rejects it, which leads to done(), so the monitor is stopped on
    // this path too.
    close();
}

void OnboardingWindow::done(int result)
{
    monitor_.stop();
    // Covers Esc and the title bar's close button, which do not pass through finish(). After
    // "Done" it merely writes the same flag again.
    if (monitor_.allGranted()) OnboardingState::storeCompleted(statePath_);
    QDialog::done(result);
}

} // namespace glimso
