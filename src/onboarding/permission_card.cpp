/*
 * Shows one permission as a rounded panel with symbol, texts and an optional button. setView fills
 * the child widgets and keeps a copy in view_, because painting and theme changes come later and
 * need the tone and status again. The card takes no action itself: a click on its button goes out
 * as actionClicked for the owner to handle.
 */
#include "onboarding/permission_card.h"

#include "onboarding/status_symbol.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace glimso {

namespace {
constexpr int symbolSize = 22;
constexpr int cornerRadius = 10;
} // namespace

// Builds the widgets without any text; they mean nothing until the first setView.
PermissionCard::PermissionCard(QWidget* parent) : QFrame(parent)
{
    symbol_ = new QLabel(this);
    // The label is 26 pixels each way for a 22 pixel symbol, leaving 2 pixels on either side and,
    // being aligned to the top, 4 below.
    symbol_->setFixedSize(26, symbolSize + 4);
    symbol_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    heading_ = new QLabel(this);
    QFont headingFont = heading_->font();
    headingFont.setBold(true);
    heading_->setFont(headingFont);
    status_ = new QLabel(this);
    QFont statusFont = status_->font();
    statusFont.setWeight(QFont::DemiBold);
    statusFont.setPointSizeF(statusFont.pointSizeF() * 0.85);
    status_->setFont(statusFont);
    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(heading_);
    headingRow->addStretch();
    headingRow->addWidget(status_);

    detail_ = new QLabel(this);
    detail_->setWordWrap(true);
    detail_->setForegroundRole(QPalette::PlaceholderText); // the secondary text colour

    action_ = new QPushButton(this);
    action_->setAutoDefault(false); // Return belongs to the footer's default button
    connect(action_, &QPushButton::clicked, this, &PermissionCard::actionClicked);
    auto* actionRow = new QHBoxLayout;
    actionRow->setContentsMargins(0, 2, 0, 0);
    actionRow->setSpacing(8);
    actionRow->addWidget(action_);
    // Keeps the button at its natural width on the left instead of stretching it across the card.
    actionRow->addStretch();

    auto* words = new QVBoxLayout;
    words->setSpacing(6);
    words->addLayout(headingRow);
    words->addWidget(detail_);
    words->addLayout(actionRow);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(14);
    layout->addWidget(symbol_, 0, Qt::AlignTop);
    layout->addLayout(words, 1);
}

void PermissionCard::setView(const PermissionCardView& view)
{
    // Must come before showSymbol and the repaint, which both read view_ and not the argument.
    view_ = view;
    heading_->setText(view.heading);
    status_->setText(view.statusText);
    QPalette statusPalette = status_->palette();
    statusPalette.setColor(QPalette::WindowText, toneColor(view.tone, palette()));
    status_->setPalette(statusPalette);
    detail_->setText(view.detail);
    action_->setText(view.actionText);
    // This visibility is also what the window checks when it looks for the button to focus.
    action_->setVisible(!view.actionText.isEmpty());
    setAccessibleName(view.heading);
    setAccessibleDescription(view.statusText);
    status_->setAccessibleName(view.statusText);
    detail_->setAccessibleName(view.detail);
    action_->setAccessibleName(view.actionText);
    // The heading tells a screen reader which permission the button belongs to.
    action_->setAccessibleDescription(view.heading);
    showSymbol();
    // The edge depends on tone and status, which paintEvent reads from view_, so the panel itself
    // needs repainting too.
    update();
}

void PermissionCard::showSymbol()
{
    symbol_->setPixmap(statusSymbol(view_.status, toneColor(view_.tone, palette()), symbolSize, devicePixelRatioF()));
    symbol_->setAccessibleName(view_.statusText);
}

void PermissionCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The one pixel pen is centred on the path, so half a pixel of inset keeps it whole: on a card
    // 100 wide the path runs from 0.5 to 99.5 and the line covers 0 to 100.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor edge = toneColor(view_.tone, palette());
    // The edge is twice as strong once the permission is granted, and fainter in the other states.
    edge.setAlphaF(view_.status == PermissionStatus::granted ? 0.5 : 0.25);
    p.setPen(QPen(edge, 1));
    p.setBrush(palette().color(QPalette::Base)); // the control background colour
    p.drawRoundedRect(shape, cornerRadius, cornerRadius);
}

void PermissionCard::changeEvent(QEvent* event)
{
    // The symbol is a finished pixmap with its colour drawn in, so it has to be made again, unlike
    // the panel, which picks its colours on each paint. Making it does not touch the card's
    // palette, so this cannot call itself.
    QFrame::changeEvent(event);
    // A theme change recolours the secondary tone; a move to a HiDPI screen resizes.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) showSymbol();
}

} // namespace glimso
