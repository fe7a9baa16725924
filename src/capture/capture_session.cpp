/*
 * Carries one capture from the user's pick to its end. begin() starts a PickSession, and
 * complete() sends its result on to text recognition, to a scrolling capture or to process(),
 * which cuts the picked region out of the frozen image or grabs the window afresh, then saves. The
 * steps are asynchronous and report through callbacks; the session keeps hold of the pick, freeze,
 * scroll and alert so that cancel() can reach the one under way. Errors meet in fail(), and
 * finish() reports the end once.
 */
#include "capture/capture_session.h"

#include "capture/capture_plan.h"
#include "settings/last_region.h"
#include "capture/pipeline.h"
#include "capture/saver.h"
#include "diagnostics/app_log.h"
#include "scroll/scroll_capture.h"
#include "platform/platform.h"
#include "selection/detector.h"
#include "settings/app_settings.h"

#include <QMessageBox>
#include <QTimer>

namespace glimso {

namespace {
// `matched` is an index into `shots`, so both must belong to the same list. Without a match the
// shot is logged as "none" and the mask as "-".
void logMenuShape(const Rect& captureRect, const QRect& cropPx, const FrozenDisplay& display,
                  const std::vector<MenuShot>& shots, std::optional<std::size_t> matched)
{
    QStringList shotRects;
    for (const MenuShot& s : shots) shotRects << QString::number(s.id) + u':' + Detector::fmt(s.rect);
    const QImage* mask = matched ? &shots[*matched].mask : nullptr;
    AppLog::info(QStringLiteral("menushape"),
                 QStringLiteral("save rect=") + Detector::fmt(captureRect) + QStringLiteral(" cropPx=")
                     + Detector::fmt(Rect(cropPx.x(), cropPx.y(), cropPx.width(), cropPx.height()))
                     + QStringLiteral(" display=") + Detector::fmt(display.rect) + QStringLiteral(" frozenImage=")
                     + QString::number(display.image.width()) + u'x' + QString::number(display.image.height())
                     + QStringLiteral(" matchedShot=")
                     + (matched ? QString::number(shots[*matched].id) : QStringLiteral("none"))
                     + QStringLiteral(" shotRects=") + shotRects.join(u' ') + QStringLiteral(" mask=")
                     + (mask ? QString::number(mask->width()) + u'x' + QString::number(mask->height())
                             : QStringLiteral("-")));
}
} // namespace

CaptureSession::CaptureSession(Platform& platform, Detector& detector, AppSettings& settings,
                               QObject* parent)
    : QObject(parent), m_platform(platform), m_detector(detector), m_settings(settings)
{
}

// The alert is no child of the session (it is a window of its own) but lives no longer.
CaptureSession::~CaptureSession()
{
    if (m_alert) {
        // Disconnected first, so that nothing the box emits while it is deleted can call finish()
        // on a session half destroyed.
        m_alert->disconnect(this);
        delete m_alert.data();
    }
}

void CaptureSession::begin(bool textMode)
{
    auto* pick = new PickSession(m_platform, m_detector, m_settings, this);
    m_pick = pick;
    pick->forScrolling = m_scrollMode;
    pick->onFinished = [this, pick](PickSession::Result result) {
        // Deleted later, not now: this lambda belongs to the pick and is still running inside its
        // callback.
        pick->deleteLater();
        complete(std::move(result));
    };
    pick->onAskingUser = [this](bool asking) {
        if (onWaitingForPermission) onWaitingForPermission(asking);
    };
    pick->onFailed = [this, pick](const QString& error) {
        pick->deleteLater();
        // When the platform says that screen access is gone and a handler is set for that, the
        // handler takes the place of the alert and the session ends at once. In other cases the
        // error goes the ordinary way through fail().
        if (onScreenAccessMissing && m_platform.captureAccess && !m_platform.captureAccess->screenCaptureAllowed()) {
            AppLog::info(QStringLiteral("capture"), QStringLiteral("screen access withdrawn: ") + error);
            onScreenAccessMissing();
            finish();
            return;
        }
        fail(error, true);
    };
    pick->start(textMode);
}

// Grabs the displays without a pick and hands them to `next`, which runs only when the grab
// succeeds; a GrabError ends in fail() instead. The grab is kept in m_freeze so that cancel() can
// abandon it while it is pending.
void CaptureSession::freezeThen(std::function<void(const std::vector<FrozenDisplay>&)> next)
{
    auto* grab = new PendingGrab(*m_platform.screens, this);
    m_freeze = grab;
    grab->onAskingUser = [this](bool asking) {
        if (onWaitingForPermission) onWaitingForPermission(asking);
    };
    grab->start([this, next = std::move(next)](PendingGrab::Result grabbed) {
        if (const auto* failure = std::get_if<GrabError>(&grabbed)) {
            fail(failure->message, true);
            return;
        }
        next(std::get<std::vector<FrozenDisplay>>(std::move(grabbed)));
    });
}

// The order of the checks matters: a text request wins over scroll mode, and both come before the
// size check, so a tiny pick made for either is not dropped here.
void CaptureSession::complete(PickSession::Result pick)
{
    const auto& selection = pick.selection;
    if (selection && pick.textRequested) {
        // The midpoint decides which display a pick belongs to, since it may span two. With
        // displays meeting at x = 1920, a pick from 1800 that is 400 wide has its middle at 2000
        // and goes to the second.
        const auto on = std::find_if(pick.displays.begin(), pick.displays.end(), [&](const FrozenDisplay& d) {
            return d.rect.contains(selection->rect.center());
        });
        if (on == pick.displays.end()) {
            finish();
            return;
        }
        completeText(*selection, *on, pick.textPoint);
        return;
    }
    if (m_scrollMode && selection) {
        completeScroll(pick);
        return;
    }
    // A pick that was given up has no selection and also ends here, without an alert, as does one
    // of 1 by 300 points.
    if (!selection || selection->rect.width() < 2 || selection->rect.height() < 2) {
        finish();
        return;
    }
    const auto display = std::find_if(pick.displays.begin(), pick.displays.end(), [&](const FrozenDisplay& d) {
        return d.rect.contains(selection->rect.center());
    });
    if (display == pick.displays.end()) {
        fail(tr("Could not crop the image."), true);
        return;
    }
    const std::optional<QString> app = CapturePlan::appFor(*selection, pick.windows);
    // Stored before process(), so the region is remembered even when the crop fails afterwards.
    // The window's id and rectangle are added only for a pick that has a window.
    LastRegion last;
    last.rect = selection->rect;
    if (selection->window) {
        last.windowID = selection->window->id;
        last.windowRect = selection->window->rect;
    }
    last.app = app;
    last.store(m_settings);
    process(*selection, *display, app, pick.menuShots, kCleanCaptureDelayMs);
}

// Makes the image to save from an accepted pick. The frozen crop is cut first in every case,
// because it is also the fallback when a fresh grab of the window fails. The delay applies only to
// picks with a window.
void CaptureSession::process(const Selection& selection, const FrozenDisplay& display,
                             const std::optional<QString>& app, const std::vector<MenuShot>& menuShots,
                             int cleanCaptureDelayMs)
{
    const bool widen = m_settings.spotlight() != SpotlightMode::off
                       || m_settings.autoHighlight() != AutoHighlightMode::off;
    const CaptureContext context = CapturePlan::context(selection, display, widen);
    // Cropped by the context's rectangle, not the selection's: widening may have grown it to the
    // window, with the pick kept as the focus.
    const QRect cropPx = CapturePlan::cropInPixels(context.captureRect, display);
    if (cropPx.isEmpty()) {
        fail(tr("Could not crop the image."), true);
        return;
    }
    // A whole display is the frozen image itself: images are never changed in place, and a
    // copy would cost fresh memory the size of the display.
    QImage crop = cropPx == display.image.rect() ? display.image : display.image.copy(cropPx);
    std::optional<std::size_t> shot;
    // Menu outlines are tried only for picks without a window. `shot` stays empty when none
    // matches, and the crop then keeps its full rectangle.
    if (!selection.window) {
        shot = CapturePlan::matchingShot(context.captureRect, menuShots);
        if (shot) crop = CapturePlan::masked(crop, menuShots[*shot].mask);
    }
    if (!menuShots.empty()) logMenuShape(context.captureRect, cropPx, display, menuShots, shot);

    // With no window to grab again, the frozen crop is final and is saved without waiting for the
    // delay.
    if (!selection.window) {
        AppLog::info(QStringLiteral("detect"),
                     QStringLiteral("save ") + Detector::fmt(context.captureRect)
                         + QStringLiteral(" from the frozen image (manual drag, full screen, menu or outside "
                                          "the hovered window)"));
        save(crop, app, context);
        return;
    }
    // Copies, because the lambda may run from a timer after complete() has returned and its pick,
    // which the parameters refer to, is gone.
    const WindowInfo window = *selection.window;
    const FrozenDisplay frozen = display;
    auto cleanOrFrozen = [this, window, frozen, crop, app, context] {
        auto clean = ScreenGrabber::cleanCapture(*m_platform.screens, *m_platform.windows,
                                                 context.captureRect, window, frozen);
        // Three results are possible: an error, which makes the pointer null, an empty optional,
        // or an image. Only the last replaces the frozen crop.
        const std::optional<QImage>* image = std::get_if<std::optional<QImage>>(&clean);
        const bool ok = image && image->has_value();
        AppLog::info(QStringLiteral("detect"),
                     QStringLiteral("save ") + Detector::fmt(context.captureRect) + QStringLiteral(" app ")
                         + window.owner
                         + (ok ? QStringLiteral(": clean capture") : QStringLiteral(": clean capture failed, frozen crop")));
        save(ok ? **image : crop, app, context);
    };
    // The session is the timer's context, so the call is dropped if the session is destroyed
    // first. With a delay of 0 the save happens before process() returns.
    if (cleanCaptureDelayMs > 0)
        QTimer::singleShot(cleanCaptureDelayMs, this, cleanOrFrozen);
    else
        cleanOrFrozen();
}

// Ends the session in one of two ways. With onOutcome set, the message goes to that handler and no
// window appears; otherwise an alert is shown and the session lives on until it is dismissed.
// `permissionHint` changes only the alert's text.
void CaptureSession::fail(const QString& message, bool permissionHint)
{
    AppLog::info(QStringLiteral("capture"), QStringLiteral("failed: ") + message);
    if (onOutcome) {
        onOutcome(DirectCaptureOutcome::failed(message));
        finish();
        return;
    }
    const QString text = permissionHint
        ? message + QStringLiteral("\n\n")
              + tr("Glimso needs to read the screen and the accessibility bus (the desktop's "
                   "accessibility setting).")
        : message;
    // Shown without a nested event loop; the session ends when the alert is dismissed.
    // The title bar of so small an alert holds little more than the name: "Capture failed"
    // is its text.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Glimso"), tr("Capture failed"),
                                QMessageBox::Ok);
    box->setWindowRole(QStringLiteral("capture-failed"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(text);
    box->setWindowModality(Qt::ApplicationModal);
    // This connection is what ends the session after an alert: open() returns at once, so fail()
    // itself must not call finish() here.
    connect(box, &QMessageBox::finished, this, [this] { finish(); });
    m_alert = box;
    box->open();
}

// Stops whichever step is under way. Each pointer is tested because the session may be at any
// stage when this is called.
void CaptureSession::cancel()
{
    if (m_pick) m_pick->cancel();
    // A grab that has already answered is no longer pending; there is nothing to abandon then, and
    // the later steps are tried instead.
    if (m_freeze && m_freeze->state().pending()) {
        m_freeze->abandon();
        AppLog::info(QStringLiteral("capture"), QStringLiteral("freeze given up"));
        // A script's capture hears why; the user's own ends as a cancel does.
        if (onOutcome) onOutcome(DirectCaptureOutcome::failed(QStringLiteral("The capture was given up.")));
        finish();
        return;
    }
    if (m_scroll) m_scroll->stop(); // the frames so far are saved
    // Closing the box emits finished, which reaches finish() through the connection made in
    // fail(), just as a click on OK does.
    if (auto* box = qobject_cast<QMessageBox*>(m_alert.data())) box->done(QMessageBox::Ok);
}

// Several paths can lead here, so the flag lets only the first through. It is set before anything
// is called, so a handler that comes back into finish() returns at once.
void CaptureSession::finish()
{
    if (m_finished) return;
    m_finished = true;
    // What the desktop gave for scrolling goes with the session, however it ended.
    if (m_scrollPrepared && m_platform.input) m_platform.input->endScrolling();
    // Comes last, once scrolling has been released, so whoever is told finds the session's work
    // done.
    if (onFinish) onFinish();
}

} // namespace glimso
