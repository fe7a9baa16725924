#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace glimso {

// Which of the desktop portal's back ends can take a screenshot on this desktop. The portal
// (xdg-desktop-portal) hands each of its interfaces to a back end installed for the
// desktop, and with none made for it, to any installed one: on Weston or a bare mutter it
// gives screenshots to GNOME's back end, which then never answers. Every back end that
// takes screenshots does it through its own compositor's service, so the back ends whose
// compositor is not here cannot answer, and a capture can say so at once.
namespace PortalBackEnds {

inline constexpr char kScreenshot[] = "org.freedesktop.impl.portal.Screenshot";

// One back end, as its .portal file describes it.
struct BackEnd {
    QString file;           // "gnome.portal"
    QString busName;        // org.freedesktop.impl.portal.desktop.gnome
    QStringList interfaces; // the org.freedesktop.impl.portal.* it implements
    QStringList useIn;      // the desktops it is made for, lower case
};

// A .portal file's back end; nothing when the text names no bus name.
std::optional<BackEnd> parse(const QString& file, const QString& text);

// The desktops XDG_CURRENT_DESKTOP names ("ubuntu:GNOME"), lower case, in its order.
QStringList desktopNames(const QString& currentDesktop);

// What the desktop offers that a back end needs for a screenshot; nothing where it is not
// known (no Wayland connection to ask).
struct Desktop {
    QStringList names;                 // desktopNames()
    bool gnomeShellScreenshot = false; // org.gnome.Shell.Screenshot on the session bus
    bool kwin = false;                 // org.kde.KWin on the session bus
    std::optional<bool> screencopy;    // the compositor copies its outputs for clients (wlroots)
};

// Whether `backEnd` can take a screenshot on `desktop`: what it needs is there. A back end
// Glimso does not know is taken to answer.
bool canTakeScreenshots(const BackEnd& backEnd, const Desktop& desktop);
// What the back end needs that this desktop lacks, in English for the log ("gnome.portal
// needs GNOME Shell"); empty when nothing is missing.
QString missingFor(const BackEnd& backEnd, const Desktop& desktop);

// The installed back ends that implement screenshots and can take one here, those made for
// this desktop first, as the portal prefers them.
std::vector<BackEnd> screenshotTakers(const std::vector<BackEnd>& installed, const Desktop& desktop);

// Whether a back end takes a non-interactive screenshot without asking the user (KDE's):
// its answer 1 is then a failure, not a no.
bool asksNobody(const BackEnd& backEnd);

// The verdict on an installed set: whether a screenshot can be asked for at all, and if
// not, why not (English: what each back end lacks, "gnome.portal needs GNOME Shell").
struct Verdict {
    bool possible = true;
    QString why;
    std::optional<BackEnd> taker; // the back end that will answer, when known
};
// Nothing installed (nothing read) is no verdict: the portal is asked as usual.
Verdict judge(const std::vector<BackEnd>& installed, const Desktop& desktop);

} // namespace PortalBackEnds
} // namespace glimso
