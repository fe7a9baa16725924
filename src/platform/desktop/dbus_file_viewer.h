#pragma once

#include "platform/file_viewer.h"

#include <QObject>

namespace glimso {

// Selects files through the freedesktop file-manager interface
// (org.freedesktop.FileManager1.ShowItems on the session bus); where no file manager
// offers it, or it refuses, opens the folder through xdg-open. What could not be opened
// goes to onFailed.
class DBusFileViewer : public FileViewer {
public:
    void reveal(const QString& file) override;
    void openFolder(const QString& folder) override;

private:
    QObject m_pending; // the answers still awaited go with the viewer
};

} // namespace glimso
