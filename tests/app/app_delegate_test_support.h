#pragma once

#include "app/app_delegate.h"
#include "onboarding/onboarding_state.h"
#include "platform/fake/fake_hotkey_service.h"
#include "platform/platform.h"
#include "settings/settings_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <functional>

// Runs the event loop until `done` or `ms` pass; returns whether `done` held.
inline bool pumpUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// A controller over the fake platform and throw-away settings whose notices and opened
// links are recorded instead of reaching the desktop.
struct Controller {
    explicit Controller(const QByteArray& iniText = {}) : temp(iniText)
    {
        delegate.showNotice = [this](const QString& text) { notices << text; };
        delegate.openUrl = [this](const QUrl& url) { openedUrls << url; };
        delegate.showOpenFailure = [this](const QString& title, const QString& text) {
            openFailures << title + QStringLiteral(": ") + text;
        };
        settings->setSaveFolderPath(temp.dir.filePath("Saves")); // never the real Downloads
        // A Glimso set up before: the onboarding window stays away unless a test asks.
        delegate.setOnboardingStatePath(onboardingState);
        glimso::OnboardingState::storeCompleted(onboardingState);
        delegate.startNewInstance = [this] { return ++relaunches, true; };
        delegate.desktopDrawsTrayMenu = [] { return false; }; // whatever the test machine's desktop
    }

    glimso::FakeHotKeyService& fakeHotKeys() { return static_cast<glimso::FakeHotKeyService&>(*platform->hotKeys); }

    TempSettings temp;
    std::unique_ptr<glimso::AppSettings> settings = temp.open();
    std::unique_ptr<glimso::Platform> platform = glimso::Platform::create();
    glimso::AppDelegate delegate{*platform, *settings};
    QStringList notices;
    QList<QUrl> openedUrls;
    QStringList openFailures; // "title: text" of each alert about a folder or link that did not open
    QString onboardingState = temp.dir.filePath("state/onboarding.json");
    int relaunches = 0; // new instances started instead of the real one
};
