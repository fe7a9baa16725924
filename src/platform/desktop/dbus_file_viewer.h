#pragma once

#include "platform/file_viewer.h"

namespace glimso {

// Selects files through the freedesktop file-manager interface
// (org.freedesktop.FileManager1.ShowItems on the session bus); where no file manager
// offers it, opens the folder through the desktop's default handler.
class DBusFileViewer : public FileViewer {
public:
    void reveal(const QString& file) override;
    void openFolder(const QString& folder) override;
};

} // namespace glimso
