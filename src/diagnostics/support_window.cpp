/*
 * Builds a small fixed-size dialog with the application icon, a question and two buttons, and
 * reports a positive answer through a callback. The widgets are nested into rows and columns, and
 * the button signals are connected last. The dialog records nothing itself, so whoever creates it
 * keeps track of whether the question was asked.
 */
#include "diagnostics/support_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace glimso {

SupportWindow::SupportWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Glimso"));
    setWindowRole(QStringLiteral("support"));
    setAccessibleName(tr("Support Glimso"));
    setFixedSize(420, 230);

    auto* mark = new QLabel(this);
    mark->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    mark->setFixedSize(48, 48);
    mark->setAccessibleName(QStringLiteral("Glimso"));

    auto* title = new QLabel(tr("Enjoying Glimso?"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Scaled from the inherited size, so the title follows the user's font setting.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    auto* text = new QLabel(
        tr("Glimso is free and built by one developer. If it saves you time, you can support its development."), this);
    text->setWordWrap(true);
    text->setForegroundRole(QPalette::PlaceholderText); // the secondary text colour

    auto* words = new QVBoxLayout;
    words->setSpacing(6);
    words->addWidget(title);
    words->addWidget(text);
    words->addStretch();
    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(mark, 0, Qt::AlignTop);
    top->addLayout(words, 1);

    m_notNow = new QPushButton(tr("Not now"), this);
    // Push buttons in a dialog are auto-default, so with focus here Return would otherwise choose
    // this one.
    m_notNow->setAutoDefault(false);
    m_notNow->setAccessibleName(tr("Not now"));
    m_support = new QPushButton(tr("Support Glimso"), this);
    m_support->setDefault(true);
    m_support->setAccessibleName(tr("Support Glimso"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_notNow);
    buttons->addWidget(m_support);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(m_notNow, &QPushButton::clicked, this, &QDialog::close);
    connect(m_support, &QPushButton::clicked, this, [this] {
        // Looked up at click time, so the callback may be assigned after construction; with none
        // set, the button just closes the dialog.
        if (onSupport) onSupport();
        close();
    });
}

} // namespace glimso
