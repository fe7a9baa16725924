/*
 * Ties the stored capture count to the prompt window: each successful capture is loaded, counted
 * and stored before the window may open. The window has no parent, so this object deletes it.
 */
#include "diagnostics/support_prompt.h"

#include "diagnostics/app_log.h"
#include "diagnostics/support_count.h"
#include "diagnostics/support_window.h"

namespace glimso {

SupportPrompt::SupportPrompt(QString statePath, QObject* parent) : QObject(parent), m_statePath(std::move(statePath))
{
}

// The QPointer is null if the window is already gone, and deleting null does nothing.
SupportPrompt::~SupportPrompt() { delete m_window.data(); }

SupportWindow* SupportPrompt::window() const { return m_window; }

void SupportPrompt::captureFinished(bool success)
{
    if (!success) return;
    const SupportCount::Outcome outcome = SupportCount::captureFinished(SupportCount::load(m_statePath), true);
    // When the state cannot be written the prompt is still shown at most once per run.
    if (!SupportCount::store(m_statePath, outcome.state))
        AppLog::info(QStringLiteral("app"), QStringLiteral("the support prompt's count could not be written"));
    if (outcome.showPrompt && !m_window) present();
}

void SupportPrompt::present()
{
    auto* window = new SupportWindow;
    // The callback is looked up on use, so it may be plugged in after the window opens.
    window->onSupport = [this] {
        if (openDonationPage) openDonationPage();
    };
    m_window = window;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace glimso
