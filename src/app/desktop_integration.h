#pragma once

#include <QString>

// Glimso's place on the desktop: the application entry (menu item, glimso:// handler and
// the three capture actions) and the icon, for one user without root.
namespace glimso::DesktopIntegration {

// The installed entry's text with every "Exec=glimso" pointing at `executable`.
QString entryFor(const QString& entryTemplate, const QString& executable);

// mimeapps.list text with glimso.desktop as the default for glimso:// URLs; everything
// else in the file is kept as it was.
QString withSchemeHandler(const QString& mimeappsText);

// Writes the entry and the icon under $XDG_DATA_HOME and registers the URL scheme in
// $XDG_CONFIG_HOME/mimeapps.list, each file replaced atomically. `report` lists the
// files written; false with `error` set when one could not be written.
bool installForUser(const QString& executable, QString* report, QString* error);

} // namespace glimso::DesktopIntegration
