#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace glimso {

// A screenshot of every output through the desktop portal
// (org.freedesktop.portal.Screenshot, interactive=false): the one way a Wayland client may
// read the screen. The portal answers a call with a request object and later sends that
// object's Response signal with the picture's URI.
namespace PortalScreenshot {

// How a request ended.
struct Outcome {
    enum class Kind { picture, refused, failed, timedOut } kind = Kind::failed;
    QString path;   // the picture's file, for `picture`
    QString detail; // what went wrong, in English, for the log
};

// Reads a Response signal's arguments: 0 with a local file URI is a picture; 1 (the
// user's no) and 2 (a stored no) are refusals; anything else, or a URI that is not a
// local file, a failure.
Outcome outcome(uint response, const QVariantMap& results);
// The same for a back end that never asks the user before a non-interactive screenshot
// (KDE's): its 1 is a failure (it could not save the picture), not a no.
Outcome outcome(uint response, const QVariantMap& results, bool asksNobody);

// Whether the portal's back end is one that asks nobody (KDE's, on the session bus).
bool backEndAsksNobody();

// Makes the user's pictures folder where it is missing: KDE's back end saves its picture
// there and fails without it. Empty when it is there; else why it is not, in English.
QString ensurePicturesFolder(const QString& folder);

// Whether the picture the portal wrote is ours to delete after reading: only a file in a
// temporary folder (some back ends write to the user's Pictures folder, which is theirs).
bool isTemporary(const QString& path, const QStringList& temporaryFolders);
// Deletes the picture once read when it is ours to delete.
void discard(const QString& path);

// Asks for a screenshot without waiting: `done` runs once, on this thread's event loop,
// with the outcome, unless `context` is gone first. A call that fails at once is answered
// at once.
void start(QObject* context, std::function<void(const Outcome&)> done);

// Asks for a screenshot and waits for the answer, up to `timeoutMs`, in a local event
// loop; call on a thread whose events may run meanwhile. No portal on the bus, running or
// to be started, gives `failed` at once.
Outcome request(int timeoutMs);

} // namespace PortalScreenshot
} // namespace glimso
