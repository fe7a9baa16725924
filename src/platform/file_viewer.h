#pragma once

#include <QString>
#include <functional>

namespace glimso {

// Why the desktop did not open a folder or a link.
enum class OpenFailure {
    noOpener,          // the desktop's opener (xdg-open) is missing
    nothingToOpenWith, // no application is set up for it
    notFound,          // it does not exist
    failed,            // the application for it reported an error
};

// The desktop's file manager. Main thread only.
class FileViewer {
public:
    virtual ~FileViewer() = default;

    // Shows the file's folder with the file selected where the file manager can, else
    // opens the folder.
    virtual void reveal(const QString& file) = 0;
    // Opens the folder in the file manager.
    virtual void openFolder(const QString& folder) = 0;

    // Told, later, of a folder the desktop could not open (with reveal, the file's); the
    // application says so. Unset: the failure is only logged.
    std::function<void(const QString& folder, OpenFailure why)> onFailed;
};

} // namespace glimso
