#pragma once

#include "onboarding/onboarding_view.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace glimso {

// One permission in the onboarding window: its symbol, heading, status and instructions,
// and a button while there is something to do. A rounded panel edged in the status colour.
class PermissionCard : public QFrame {
    Q_OBJECT
public:
    explicit PermissionCard(QWidget* parent = nullptr);

    void setView(const PermissionCardView& view);
    const PermissionCardView& view() const { return view_; }
    QPushButton* actionButton() const { return action_; }

signals:
    void actionClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showSymbol();

    PermissionCardView view_;
    QLabel* symbol_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* detail_ = nullptr;
    QPushButton* action_ = nullptr;
};

} // namespace glimso
