/*
 * Puts pictures, encoded PNGs, files and text on the desktop clipboard through Qt. Each write
 * first asks the local helper for the clipboard and returns false without one; otherwise it hands
 * over a single value, or one QMimeData when the exact format matters or several go together. True
 * means that Qt was given the data, not that another program has read it.
 */
#include "platform/desktop/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace glimso {

namespace {

QClipboard* clipboard()
{
    // The cast gives null both for a plain QCoreApplication and for no application at all.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

} // namespace

bool QtClipboard::setImage(const QImage& image)
{
    QClipboard* c = clipboard();
    if (!c) return false;
    c->setImage(image);
    return true;
}

bool QtClipboard::setPngImage(const QByteArray& png, const QImage& image)
{
    QClipboard* c = clipboard();
    if (!c) return false;
    if (png.isEmpty()) {
        c->setImage(image);
        return true;
    }
    // Every image-taking application on the desktop reads image/png.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    // The clipboard takes ownership of the mime data, so it must not be deleted here.
    c->setMimeData(data);
    return true;
}

bool QtClipboard::setImageFile(const QByteArray& png, const QImage& image, const QString& path)
{
    QClipboard* c = clipboard();
    if (!c) return false;
    auto* data = new QMimeData;
    if (png.isEmpty())
        data->setImageData(image);
    else
        data->setData(QStringLiteral("image/png"), png);
    const QUrl url = QUrl::fromLocalFile(path);
    data->setUrls({url}); // text/uri-list
    // File managers expect the verb on the first line and the encoded URL on the next, so a space
    // in the path arrives as %20.
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    c->setMimeData(data);
    return true;
}

bool QtClipboard::setText(const QString& text)
{
    QClipboard* c = clipboard();
    if (!c) return false;
    c->setText(text);
    return true;
}

} // namespace glimso
