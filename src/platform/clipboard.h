#pragma once

#include <QImage>
#include <QString>

namespace glimso {

// The desktop's clipboard, owned by the resident process. Main thread only.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Replaces the clipboard's contents with one image at its pixel size, nothing else:
    // no file reference, no text alongside.
    virtual void setImage(const QImage& image) = 0;
    // Replaces the clipboard's contents with plain text.
    virtual void setText(const QString& text) = 0;
};

} // namespace glimso
