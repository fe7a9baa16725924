#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace glimso {

// The function a return address lies in, and how far into it.
struct FrameSymbol {
    QString name; // demangled
    quint64 offset = 0;
};

// One executable mapping of a /proc/<pid>/maps text.
struct CrashMapping {
    quint64 start = 0, end = 0, offset = 0, inode = 0;
    QString path;
    QString name() const; // the file's name alone, as reports carry it
};

// The executable mappings of a maps text.
std::vector<CrashMapping> executableMappings(const QByteArray& maps);

// Names the functions of a crashed run's return addresses from the symbol tables of its
// modules, read from disk at the next start. A module whose file has been replaced since
// (another inode: an upgrade) is left unnamed rather than named wrongly.
class FrameSymbolizer {
public:
    explicit FrameSymbolizer(const QByteArray& maps);
    ~FrameSymbolizer();
    FrameSymbolizer(const FrameSymbolizer&) = delete;
    FrameSymbolizer& operator=(const FrameSymbolizer&) = delete;

    std::optional<FrameSymbol> symbolFor(quint64 address) const;

private:
    struct Modules;
    std::unique_ptr<Modules> modules_;
};

} // namespace glimso
