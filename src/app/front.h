#pragma once

namespace glimso {

// The `glimso` process. Runs the light commands (InstanceCommands) itself, linked against
// Qt Core and Network only, so that `glimso capture` from a script starts fast; for
// everything else (the tray app, settings, save, process) it loads the application module,
// glimso_app.so, and hands it the arguments. The process stays this binary, so the
// desktop entry, autostart and a detached instance keep naming `glimso`.
int runFront(int argc, char** argv);

// Glimso's name for Qt, which the settings, log and data folders derive from.
void setApplicationIdentity();

} // namespace glimso
