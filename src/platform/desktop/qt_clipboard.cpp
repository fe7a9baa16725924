#include "platform/desktop/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace glimso {

namespace {

QClipboard* clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

} // namespace

void QtClipboard::setImage(const QImage& image)
{
    if (QClipboard* c = clipboard()) c->setImage(image);
}

void QtClipboard::setText(const QString& text)
{
    if (QClipboard* c = clipboard()) c->setText(text);
}

} // namespace glimso
