#pragma once

#include "platform/wayland/portal_back_ends.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace glimso {

// A screenshot of every output through the desktop portal
// (org.freedesktop.portal.Screenshot, interactive=false): the one way a Wayland client may
// read the screen. The portal answers a call with a request object and later sends that
// object's Response signal with the picture's URI.
namespace PortalScreenshot {

// How a request ended.
struct Outcome {
    using Time = std::chrono::system_clock::time_point;
    // `unavailable`: no back end of the portal can take a screenshot on this desktop.
    enum class Kind { picture, refused, failed, timedOut, unavailable } kind = Kind::failed;
    QString path;   // the picture's file, for `picture`
    QString detail; // what went wrong, in English, for the log
    Time asked{};   // when the request was made: the picture appeared after it
};

// Reads a Response signal's arguments: 0 with a local file URI is a picture; 1 (the
// user's no) and 2 (a stored no) are refusals; anything else, or a URI that is not a
// local file, a failure.
Outcome outcome(uint response, const QVariantMap& results);
// The same for a back end that never asks the user before a non-interactive screenshot
// (KDE's): its 1 is a failure (it could not save the picture), not a no.
Outcome outcome(uint response, const QVariantMap& results, bool asksNobody);

// Which back ends of the portal can take a screenshot on this desktop (PortalBackEnds),
// from the installed back ends and what this desktop's bus and compositor offer.
PortalBackEnds::Verdict screenshotVerdict();
// Whether the back end that takes the screenshots is one that asks nobody (KDE's).
bool backEndAsksNobody();
// Whether a failed call's D-Bus error says the portal has no screenshot interface at all.
bool noSuchInterface(const QString& errorName);

// Makes the user's pictures folder where it is missing: KDE's back end saves its picture
// there and fails without it. Empty when it is there; else why it is not, in English.
QString ensurePicturesFolder(const QString& folder);

// What the file system says of the portal's picture (lstat: a link is not followed).
struct FileFacts {
    bool exists = false;
    bool regular = false; // a plain file, not a link, folder or device
    uid_t owner = 0;
    Outcome::Time made{}; // its birth time where the file system keeps one, else its last change
};
FileFacts factsOf(const QString& path);

// Whether the portal's picture is ours to delete once read. The desktop's back ends write
// it where they like, GNOME's and KDE's into the user's Pictures folder, and every capture
// would leave a picture of the whole screen there: the file the portal made for this
// request goes. Only a regular file of `user`'s that appeared after the request (file
// systems keep coarse times: a second or two before it still counts) is ours; anything
// else the answer might name is left alone.
bool madeForRequest(const FileFacts& file, Outcome::Time asked, uid_t user);
// Deletes the picture of a `picture` outcome once read when it is ours to delete.
void discard(const Outcome& outcome);

// Asks for a screenshot without waiting: `done` runs once, on this thread's event loop,
// with the outcome, unless `context` is gone first. A call that fails at once is answered
// at once, and so is one no back end could answer (`unavailable`).
void start(QObject* context, std::function<void(const Outcome&)> done);

// Asks for a screenshot and waits for the answer, up to `timeoutMs`, in a local event
// loop; call on a thread whose events may run meanwhile. No portal on the bus, running or
// to be started, gives `failed` at once.
Outcome request(int timeoutMs);
// The same, giving the outcome (or the time-out) to `answered`, and then, after a time-out,
// waiting up to `lateMs` more for an answer that comes late (a user who answered the
// desktop's dialog after all): its picture, which nobody reads now, is deleted.
void request(int timeoutMs, int lateMs, const std::function<void(const Outcome&)>& answered);

} // namespace PortalScreenshot
} // namespace glimso
