#pragma once

namespace glimso {

// Runs Glimso: a command-line command when arguments are given, else the tray app.
int runApplication(int argc, char** argv);

} // namespace glimso
