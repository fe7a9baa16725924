#include "capture/pending_grab.h"

#include "diagnostics/app_log.h"

#include <QMetaObject>
#include <utility>
#include <system_error>

namespace glimso {

PendingGrab::PendingGrab(ScreenService& screens, QObject* parent) : QObject(parent), m_screens(screens) {}

PendingGrab::~PendingGrab()
{
    onAskingUser = nullptr;
    m_done = nullptr;
    abandon();
    // What the thread posts meanwhile goes with this object.
    if (m_thread.joinable()) m_thread.join();
}

void PendingGrab::start(std::function<void(Result)> done)
{
    const FreezeWait::Step step = m_state.ask(m_screens.captureWait());
    if (!m_state.pending()) return; // given up before it began
    m_done = std::move(done);
    tell(step);
    if (!step.runAside) {
        arrived(ScreenGrabber::grabAllDisplays(m_screens, {}));
        return;
    }
    // The display list is read here, where the desktop's screens are known.
    const std::vector<DisplayInfo> displays = m_screens.displays();
    try {
        m_thread = std::thread([this, displays] {
            m_result = ScreenGrabber::grabAllDisplays(m_screens, displays, {});
            // By name: the call is made inside Qt, and the result stays in this object,
            // handed over by the join.
            QMetaObject::invokeMethod(this, "collect", Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the wait holds up this one, as it must.
        AppLog::info(QStringLiteral("capture"), QStringLiteral("no thread for the freeze: waiting here"));
        arrived(ScreenGrabber::grabAllDisplays(m_screens, displays, {}));
    }
}

void PendingGrab::collect()
{
    // The thread ends right after it posts; its result is ours once it has.
    if (m_thread.joinable()) m_thread.join();
    arrived(std::exchange(m_result, {}));
}

void PendingGrab::arrived(Result result)
{
    const FreezeWait::Step step = m_state.arrive();
    if (!step.deliver) return; // given up meanwhile: the images go
    tell(step);
    if (auto done = std::exchange(m_done, nullptr)) done(std::move(result));
}

void PendingGrab::abandon()
{
    const FreezeWait::Step step = m_state.abandon();
    m_done = nullptr;
    if (step.stopWaiting) m_screens.stopWaiting();
    tell(step);
}

void PendingGrab::tell(const FreezeWait::Step& step)
{
    if (step.tellUser && onAskingUser) onAskingUser(*step.tellUser);
}

} // namespace glimso
