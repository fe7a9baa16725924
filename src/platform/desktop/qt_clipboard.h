#pragma once

#include "platform/clipboard.h"

namespace glimso {

// The clipboard through Qt. Without a QGuiApplication (the command line) there is no
// clipboard to own, and writes do nothing.
class QtClipboard : public Clipboard {
public:
    bool setImage(const QImage& image) override;
    bool setPngImage(const QByteArray& png, const QImage& image) override;
    bool setImageFile(const QByteArray& png, const QImage& image, const QString& path) override;
    bool setText(const QString& text) override;
};

} // namespace glimso
