#pragma once

#include <QString>

namespace glimso {

// The desktop's file manager. Main thread only.
class FileViewer {
public:
    virtual ~FileViewer() = default;

    // Shows the file's folder with the file selected where the file manager can, else
    // opens the folder.
    virtual void reveal(const QString& file) = 0;
    // Opens the folder in the file manager.
    virtual void openFolder(const QString& folder) = 0;
};

} // namespace glimso
