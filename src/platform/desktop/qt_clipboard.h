#pragma once

#include "platform/clipboard.h"

namespace glimso {

// The clipboard through Qt. Without a QGuiApplication (the command line) there is no
// clipboard to own, and writes do nothing.
class QtClipboard : public Clipboard {
public:
    void setImage(const QImage& image) override;
    void setPngImage(const QByteArray& png, const QImage& image) override;
    void setImageFile(const QByteArray& png, const QImage& image, const QString& path) override;
    void setText(const QString& text) override;
};

} // namespace glimso
