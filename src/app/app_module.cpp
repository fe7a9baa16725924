// The application module, glimso_app.so: the tray app and the commands that need the
// settings, the display or the image libraries. The `glimso` front loads it and calls this
// entry with its own arguments; the module creates the Qt application itself.
#include "app/application.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int glimso_run_application(int argc, char** argv)
{
    return glimso::runApplication(argc, argv);
}
