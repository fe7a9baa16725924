#pragma once

#include <QDialog>
#include <functional>

class QPushButton;

namespace glimso {

// The one-time question whether the user would like to support Glimso: "Not now" closes
// it, "Support Glimso" (the default, Return) opens the donation page and closes it.
class SupportWindow : public QDialog {
    Q_OBJECT
public:
    explicit SupportWindow(QWidget* parent = nullptr);

    std::function<void()> onSupport; // opens the donation page

    QPushButton* supportButton() const { return m_support; }
    QPushButton* notNowButton() const { return m_notNow; }

private:
    QPushButton* m_support = nullptr;
    QPushButton* m_notNow = nullptr;
};

} // namespace glimso
