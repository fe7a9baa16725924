#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace glimso {

class SupportWindow;

// Counts successful captures in the state file and asks once, at the 50th, whether the
// user would like to support Glimso.
class SupportPrompt : public QObject {
    Q_OBJECT
public:
    explicit SupportPrompt(QString statePath, QObject* parent = nullptr);
    ~SupportPrompt() override;

    // Opens the donation page; the controller plugs it in.
    std::function<void()> openDonationPage;

    // After each normal save, with true; a step or a failed capture is never counted.
    void captureFinished(bool success);

    // The prompt window once it has been shown, else null.
    SupportWindow* window() const;

private:
    void present();

    QString m_statePath;
    QPointer<SupportWindow> m_window;
};

} // namespace glimso
