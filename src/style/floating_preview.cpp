/*
 * Keeps at most one current thumbnail window and decides when it goes. Showing a capture drops the
 * previous thumbnail, places a new one, wires its callbacks, fades it in and starts the dismissal
 * timer. The view reports clicks, drops and hover changes through those callbacks, which act only
 * while that view is still the current one. Dismissing merely lets go of the view, which then
 * hides and deletes itself.
 */
#include "style/floating_preview.h"

#include "style/preview_geometry.h"
#include "style/preview_thumb_view.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace glimso {

namespace {

std::optional<QRect> availableAreaUnderPointer()
{
    QList<PreviewGeometry::Screen> screens;
    const QList<QScreen*> all = QGuiApplication::screens();
    for (QScreen* screen : all) screens.append({screen->geometry(), screen->availableGeometry()});
    return PreviewGeometry::availableAreaAt(QCursor::pos(), screens,
                                            int(all.indexOf(QGuiApplication::primaryScreen())));
}

} // namespace

FloatingPreview::FloatingPreview(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &FloatingPreview::dismiss);
}

// The view has no parent, so it must be told to go here; the timer, a child object, still exists
// at this point.
FloatingPreview::~FloatingPreview() { dismiss(); }

void FloatingPreview::show(const QImage& image, const QString& file)
{
    // Comes before the screen lookup, so the old thumbnail goes even when no area is found for the
    // new one.
    dismiss();
    const std::optional<QRect> area = availableAreaUnderPointer();
    if (!area) return;
    const QSizeF size = PreviewGeometry::panelSize(image.size());
    const QPointF origin = PreviewGeometry::panelOrigin(*area, size);

    auto* view = new PreviewThumbView(image, file);
    view->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                         | Qt::WindowDoesNotAcceptFocus);
    view->setAttribute(Qt::WA_ShowWithoutActivating);
    view->setAttribute(Qt::WA_TranslucentBackground);
    view->setWindowRole(QStringLiteral("preview"));
    view->setWindowTitle(tr("Capture preview"));
    // Origin and size are rounded separately to whole points: a height of 123.75 becomes 124.
    view->setGeometry(QRect(QPoint(qRound(origin.x()), qRound(origin.y())),
                            QSize(qRound(size.width()), qRound(size.height()))));

    // The thumbnail's callbacks may outlive both the preview and the thumbnail's turn: a
    // thumbnail replaced during its drag still ends that drag later.
    QPointer<FloatingPreview> self(this);
    // `view` is only compared, never dereferenced, so a late callback is harmless once `m_panel`
    // is null or holds a newer thumbnail.
    const auto current = [self, view] { return self && self->m_panel == view; };
    view->onClick = [self, current, file] {
        if (!current()) return;
        // Dismissed first, so the handler finds no current panel and may itself show a new one.
        self->dismiss();
        if (self->onClick) self->onClick(file);
    };
    view->onPin = [self, current, file] {
        if (!current()) return;
        self->dismiss();
        if (self->onPin) self->onPin(file);
    };
    view->onClose = [self, current] {
        if (current()) self->dismiss();
    };
    // The view calls this only after a drop; a drag that nothing took comes back through `onTimer`
    // instead.
    view->onDragEnded = view->onClose;
    view->onTimer = [self, current](PreviewLifetime::Timer timer) {
        if (!current()) return;
        switch (timer) {
        case PreviewLifetime::Timer::keep: break;
        case PreviewLifetime::Timer::stop: self->m_timer->stop(); break;
        case PreviewLifetime::Timer::afterLeave: self->scheduleDismiss(PreviewGeometry::kAfterHoverMs); break;
        }
    };
    m_panel = view;

    view->setWindowOpacity(0);
    if (onAllWorkspaces) {
        view->winId(); // the native window, for the desktop to be told before it is shown
        onAllWorkspaces(view->windowHandle());
    }
    view->show();
    auto* fade = new QPropertyAnimation(view, "windowOpacity", view);
    fade->setDuration(PreviewGeometry::kFadeInMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    scheduleDismiss(PreviewGeometry::kShownMs);
}

void FloatingPreview::dismiss()
{
    m_timer->stop();
    if (PreviewThumbView* panel = m_panel) {
        // Cleared before the call, so callbacks the view still makes no longer pass `current`.
        m_panel = nullptr;
        // It hides and goes by itself, once no drag of its own needs it.
        panel->dismiss();
    }
}

PreviewThumbView* FloatingPreview::panel() const { return m_panel; }

std::optional<int> FloatingPreview::pendingDismissMs() const
{
    if (!m_timer->isActive()) return std::nullopt;
    // The full interval last started, not the time left: 6000 after showing, 3000 after the
    // pointer leaves.
    return m_timer->interval();
}

void FloatingPreview::scheduleDismiss(int ms)
{
    m_timer->stop();
    m_timer->start(ms);
}

} // namespace glimso
