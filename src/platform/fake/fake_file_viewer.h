#pragma once

#include "platform/file_viewer.h"

#include <QFileInfo>
#include <QStringList>
#include <optional>

namespace glimso {

// A file manager that only remembers what it was asked to show, in order; with `fails`
// set it reports each request as failed, at once.
class FakeFileViewer : public FileViewer {
public:
    void reveal(const QString& file) override
    {
        revealed << file;
        if (fails && onFailed) onFailed(QFileInfo(file).absolutePath(), *fails);
    }
    void openFolder(const QString& folder) override
    {
        opened << folder;
        if (fails && onFailed) onFailed(folder, *fails);
    }

    QStringList revealed;
    QStringList opened;
    std::optional<OpenFailure> fails;
};

} // namespace glimso
