#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace glimso {

// What the desktop's permission store (org.freedesktop.impl.portal.PermissionStore) keeps
// of the screenshot permission for applications outside a sandbox, as GNOME's portal
// stores the answer to its "Allow Applications to Take Screenshots?" dialog.
namespace PortalPermission {

enum class Stored { nothing, yes, no };

// Reads a Lookup reply's permissions for the unsandboxed app id ("").
Stored read(const QMap<QString, QStringList>& permissions);
// Asks the store, waiting at most half a second; nothing stored when it does not answer.
Stored stored();
// Forgets the stored answer, so that the next screenshot asks the user again (as after the
// first start). False when the store refused or is absent.
bool forget();

// Whether the desktop asks the user before its portal's first screenshot: GNOME's does
// (`currentDesktop` is XDG_CURRENT_DESKTOP); the others answer by themselves.
bool desktopAsks(const QString& currentDesktop);

// How long to wait for the portal's answer: a desktop that asks and has no answer stored
// may be showing the user its dialog, who must have time to read it.
int answerTimeoutMs(Stored stored, bool desktopAsks);

} // namespace PortalPermission
} // namespace glimso
