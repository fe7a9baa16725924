#pragma once

#include "core/geometry.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariantMap>

namespace glimso {

// KWin's own screenshot interface (org.kde.KWin.ScreenShot2 on the session bus): an area of
// the desktop or one window alone, without the pointer, at the screens' own density, the
// pixels written raw into a pipe. KWin answers only programs whose desktop entry lists the
// interface under X-KDE-DBUS-Restricted-Interfaces; the others are refused.
namespace KWinScreenshot {

struct Result {
    QImage image;  // null on failure
    QString error; // why not, in English, for the log
    bool refused = false; // KWin does not let this program take screenshots
    bool unknownScreen = false; // KWin has no screen of the name asked for
};

// Whether the session bus has the interface (KWin with its screenshot plug-in running).
bool offered();

// The picture KWin describes in `results` ("type" raw, "width", "height", "stride",
// "format" as a QImage format number) out of the bytes read from the pipe; a null image
// with `error` set when they do not agree.
QImage imageFromRaw(const QVariantMap& results, const QByteArray& bytes, QString* error);

// An area in global points; call from any thread. KWin may paint the pointer into an area
// where it draws the pointer itself (outputs without a cursor plane): a screen's own
// picture never has it.
Result captureArea(const Rect& area);
// One screen by its name (QScreen::name()), which is KWin's own on Wayland; XWayland names
// its screens itself (XWAYLAND0...), and KWin knows none of those.
Result captureScreen(const QString& name);
// One window by KWin's handle for it (its internal id), frame included; KWin 5 adds the
// shadow around it (the window's buffer geometry).
Result captureWindow(const QString& handle);

} // namespace KWinScreenshot
} // namespace glimso
