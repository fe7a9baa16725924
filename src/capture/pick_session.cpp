#include "capture/pick_session.h"

#include "settings/last_region.h"
#include "diagnostics/app_log.h"
#include "platform/platform.h"
#include "selection/detector.h"
#include "selection/overlay_label.h"
#include "selection/overlay_shelf.h"
#include "selection/overlay_window.h"
#include "settings/app_settings.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent>
#include <chrono>

namespace glimso {

PickSession::PickSession(Platform& platform, Detector& detector, const AppSettings& settings,
                         QObject* parent)
    : QObject(parent), m_platform(platform), m_detector(detector), m_settings(settings)
{
}

PickSession::~PickSession() = default;

void PickSession::start(bool textMode)
{
    m_timer.start();
    m_textMode = textMode;
    // Windows and menus first, then the pixels, then the menus alone: menus may close
    // while the user picks, so they are caught as soon as the screens are frozen.
    m_windows = m_detector.onScreenWindows({});
    m_menus = m_detector.menuWindows();
    m_grab = new PendingGrab(*m_platform.screens, this);
    m_grab->onAskingUser = [this](bool asking) {
        if (onAskingUser) onAskingUser(asking);
    };
    m_grab->start([this](PendingGrab::Result grabbed) { present(std::move(grabbed)); });
}

void PickSession::present(PendingGrab::Result grabbed)
{
    if (m_finished) return;
    if (const auto* failure = std::get_if<GrabError>(&grabbed)) {
        AppLog::info(QStringLiteral("capture"), QStringLiteral("freeze failed: ") + failure->message);
        m_finished = true;
        if (onFailed) onFailed(failure->message);
        return;
    }
    m_displays = std::move(std::get<std::vector<FrozenDisplay>>(grabbed));
    const auto frozenAt = std::chrono::steady_clock::now();
    const qint64 freezeMs = m_timer.elapsed();
    // The user answered the desktop's question meanwhile, which may have taken minutes:
    // the windows are where they are now.
    if (m_grab->state().userWasAsked()) {
        m_windows = m_detector.onScreenWindows({});
        m_menus = m_detector.menuWindows();
    }
    const std::vector<WindowInfo>& windows = m_windows;
    const std::vector<WindowInfo>& menus = m_menus;
    m_menuShots = ScreenGrabber::menuShots(*m_platform.screens, *m_platform.windows, m_detector,
                                           menus, frozenAt);

    OverlayModel::Inputs shared;
    shared.windows = windows;
    shared.menus = menus;
    shared.sizeLock = m_settings.sizeLock();
    if (const auto last = LastRegion::load(m_settings))
        shared.lastSize = last->rect.size();
    shared.snapToEdges = m_settings.snapToEdges();
    shared.axWarning = m_platform.windows->listsWindows()
                           ? OverlayLabel::accessibilityWarning(m_platform.accessibility.get())
                           : OverlayLabel::noWindowsWarning();
    shared.mode = m_textMode ? PickMode::text : forScrolling ? PickMode::scroll : PickMode::image;
    m_overlays = makeOverlayWindows(m_detector, m_displays, shared);
    if (m_overlays.empty()) {
        m_finished = true;
        if (onFailed) onFailed(tr("No display found"));
        return;
    }

    for (auto& overlay : m_overlays) {
        OverlayModel& model = overlay->model();
        model.onDone = [this, textMode = m_textMode, model = &model](std::optional<Selection> s) {
            if (textMode && s)
                finish(std::move(s), true, model->clickPoint());
            else
                finish(std::move(s), false);
        };
        // The paragraph under the pointer, unless the user drew the area by hand (then all
        // of its text); a nudged drawing is aimed again, at the pointer.
        model.onText = [this, model = &model](Selection s) {
            const bool aimed = !model->dragRect() || model->nudged();
            finish(std::move(s), true, aimed ? std::optional<Point>(model->mouse()) : std::nullopt);
        };
        model.onActivate = [this, model = &model] {
            for (auto& other : m_overlays)
                if (&other->model() != model) {
                    other->model().setActive(false);
                    other->syncWithModel();
                }
        };
    }
    for (auto& overlay : m_overlays) {
        // Straight onto the screen: a copy of the display in a fresh image of its own at
        // every pick would cost the server a display's worth of new pages.
        m_platform.screens->drawDirectly(uint32_t(overlay->winId()));
        overlay->present();
    }
    // The overlay under the pointer starts active, so that it holds the keyboard at once.
    const QPoint pointer = QCursor::pos();
    for (auto& overlay : m_overlays)
        if (overlay->model().inputs().bounds.contains(Point{double(pointer.x()), double(pointer.y())})) {
            overlay->model().setActive(true);
            overlay->syncWithModel();
            break;
        }
    AppLog::info(QStringLiteral("capture"),
                 QStringLiteral("frozen %1 displays in %2 ms, %3 windows, %4 menus, overlays after %5 ms")
                     .arg(m_displays.size()).arg(freezeMs).arg(windows.size()).arg(menus.size())
                     .arg(m_timer.elapsed()));

    // Image analysis of each display, off the main thread; each overlay gets its own. It
    // starts once the overlays are on the screen: on two cores it would otherwise slow the
    // first paint, which matters more than rectangles a moment earlier.
    auto pending = std::make_shared<size_t>(m_overlays.size());
    for (auto& overlay : m_overlays)
        connect(overlay.get(), &OverlayWindow::firstFramePainted, this, [this, pending] {
            if (*pending > 0 && --*pending == 0) startImageAnalysis();
        }, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // ...or soon in any case: a display that never paints must not hold the others back.
    QTimer::singleShot(kImageAnalysisLatestMs, this, [this, pending] {
        if (*pending > 0) {
            *pending = 0;
            startImageAnalysis();
        }
    });
}

void PickSession::startImageAnalysis()
{
    if (m_finished) return;
    for (size_t i = 0; i < m_displays.size(); ++i) {
        const FrozenDisplay display = m_displays[i];
        auto* watcher = new QFutureWatcher<std::vector<Rect>>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, display] {
            watcher->deleteLater();
            if (m_finished) return;
            std::vector<Rect> rects = watcher->result();
            for (Rect& r : rects) r = r.offsetBy(display.rect.minX(), display.rect.minY());
            for (auto& overlay : m_overlays)
                if (overlay->model().inputs().bounds == display.rect) {
                    overlay->model().setVisualRects(rects);
                    overlay->syncWithModel();
                }
        });
        watcher->setFuture(QtConcurrent::run([display]() -> std::vector<Rect> {
            // A hint only: without the memory for it (OpenCV reports that by its own
            // exception), the pick goes on with the windows and elements.
            try {
                return Detector::visualRects(display.image, display.rect.size());
            } catch (const std::exception&) {
                return {};
            }
        }));
    }
}

void PickSession::finish(std::optional<Selection> selection, bool text, std::optional<Point> textPoint)
{
    if (m_finished) return;
    m_finished = true;
    if (m_grab) m_grab->abandon(); // a freeze still waiting on the desktop
    // The overlays are hidden now and kept for the next pick; this runs inside one of
    // their events, so nothing of theirs is deleted now.
    for (auto& overlay : m_overlays) OverlayShelf::shared().keep(std::move(overlay));
    m_overlays.clear();
    AppLog::info(QStringLiteral("capture"),
                 selection ? QStringLiteral("picked %1%2%3")
                                 .arg(Detector::fmt(selection->rect),
                                      selection->window ? QStringLiteral(" window ") + selection->window->owner
                                                        : QString(),
                                      text ? QStringLiteral(" for text") : QString())
                           : QStringLiteral("pick cancelled"));
    Result result{std::move(selection), text, textPoint, std::move(m_displays),
                  std::move(m_menuShots), std::move(m_windows)};
    if (onFinished) onFinished(std::move(result));
}

} // namespace glimso
