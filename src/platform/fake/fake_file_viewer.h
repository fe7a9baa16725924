#pragma once

#include "platform/file_viewer.h"

#include <QStringList>

namespace glimso {

// A file manager that only remembers what it was asked to show, in order.
class FakeFileViewer : public FileViewer {
public:
    void reveal(const QString& file) override { revealed << file; }
    void openFolder(const QString& folder) override { opened << folder; }

    QStringList revealed;
    QStringList opened;
};

} // namespace glimso
