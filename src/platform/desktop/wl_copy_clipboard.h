#pragma once

#include "platform/clipboard.h"

#include <QProcessEnvironment>

namespace glimso {

// The clipboard on Wayland, through `wl-copy`. A Wayland client may set the clipboard only
// while it holds a fresh input event of the user's, which a capture asked for from the
// command line or finished after the overlay has gone does not; wl-copy sets it by the
// compositor's own means and keeps serving it after we return. Each write offers one kind
// of data: the picture, as PNG, for image and file writes alike.
class WlCopyClipboard : public Clipboard {
public:
    // wl-copy is looked for on the PATH of `environment`, and runs with it (WAYLAND_DISPLAY
    // names the compositor).
    explicit WlCopyClipboard(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    bool setImage(const QImage& image) override;
    bool setPngImage(const QByteArray& png, const QImage& image) override;
    bool setImageFile(const QByteArray& png, const QImage& image, const QString& path) override;
    bool setText(const QString& text) override;

private:
    bool offer(const QByteArray& data, const QString& type) const;

    QProcessEnvironment m_environment;
};

} // namespace glimso
