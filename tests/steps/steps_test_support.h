/*
 * Helpers that put a one-colour PNG on disk and read files back for comparison.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

namespace glimso::test {

// A PNG file of one colour; returns its bytes.
inline QByteArray writePng(const QString& path, QSize size, QColor colour = Qt::darkCyan)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return bytes;
}

// A file that cannot be opened reads as empty, so the result alone does not tell a missing file
// from an empty one.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace glimso::test
