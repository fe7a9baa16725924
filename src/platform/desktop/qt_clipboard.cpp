#include "platform/desktop/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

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

void QtClipboard::setPngImage(const QByteArray& png, const QImage& image)
{
    QClipboard* c = clipboard();
    if (!c) return;
    if (png.isEmpty()) {
        c->setImage(image);
        return;
    }
    // Every image-taking application on the desktop reads image/png.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    c->setMimeData(data);
}

void QtClipboard::setImageFile(const QByteArray& png, const QImage& image, const QString& path)
{
    QClipboard* c = clipboard();
    if (!c) return;
    auto* data = new QMimeData;
    if (png.isEmpty())
        data->setImageData(image);
    else
        data->setData(QStringLiteral("image/png"), png);
    const QUrl url = QUrl::fromLocalFile(path);
    data->setUrls({url}); // text/uri-list
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    c->setMimeData(data);
}

void QtClipboard::setText(const QString& text)
{
    if (QClipboard* c = clipboard()) c->setText(text);
}

} // namespace glimso
