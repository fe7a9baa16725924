#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace glimso {

// The desktop's clipboard, owned by the resident process. Main thread only. Every write
// says whether the clipboard now holds what was given: a copy that did not land is never
// reported as done.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Replaces the clipboard's contents with one image at its pixel size, nothing else:
    // no file reference, no text alongside.
    virtual bool setImage(const QImage& image) = 0;
    // The same, with the image already encoded as a PNG file: a clipboard that can offer
    // those bytes keeps them instead of the pixels, a tenth of the memory for the whole
    // time it owns the clipboard.
    virtual bool setPngImage(const QByteArray& png, const QImage& image)
    {
        (void)png;
        return setImage(image);
    }
    // Replaces the clipboard's contents with an image file, in one write: the picture (as
    // `png` when given, else encoded from `image`) for applications that take images, and
    // the file itself (a URI list, and the form GNOME's and other file managers paste) for
    // file managers.
    virtual bool setImageFile(const QByteArray& png, const QImage& image, const QString& path) = 0;
    // Replaces the clipboard's contents with plain text.
    virtual bool setText(const QString& text) = 0;
};

} // namespace glimso
