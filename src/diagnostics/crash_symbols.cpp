/*
 * Finds the executable mappings in a /proc maps text and uses libdwfl to name the functions that
 * addresses in them belong to. The FrameSymbolizer constructor registers each module file once, at
 * the address it had in the crashed run; `symbolFor` then only queries that fixed set, so
 * addresses from the record can be looked up without conversion.
 */
#include "diagnostics/crash_symbols.h"

#include <QFileInfo>
#include <QList>
#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <sys/stat.h>

namespace glimso {

QString CrashMapping::name() const { return QFileInfo(path).fileName(); }

std::vector<CrashMapping> executableMappings(const QByteArray& maps)
{
    std::vector<CrashMapping> out;
    for (const QByteArray& line : maps.split('\n')) {
        // The fields are range, permissions, offset, device, inode and path; `simplified` folds
        // the padding before the path. Anonymous mappings have no sixth field and drop out here.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1].size() < 3 || fields[1][2] != 'x') continue;
        const QList<QByteArray> range = fields[0].split('-');
        if (range.size() != 2) continue;
        bool a = false, b = false, c = false, d = false;
        // Range and offset are hexadecimal in a maps text, the inode is decimal.
        CrashMapping m{range[0].toULongLong(&a, 16), range[1].toULongLong(&b, 16), fields[2].toULongLong(&c, 16),
                       fields[4].toULongLong(&d, 10), {}};
        if (!a || !b || !c || !d || m.end <= m.start) continue;
        // Taken from the line itself, because a path with spaces was split over several fields
        // above.
        m.path = QString::fromUtf8(line.mid(line.indexOf(fields[5])).trimmed());
        out.push_back(m);
    }
    return out;
}

namespace {

// libdwfl keeps a pointer to this table, so it must outlive every session begun with it.
const Dwfl_Callbacks offlineCallbacks = {
    dwfl_build_id_find_elf, dwfl_standard_find_debuginfo, dwfl_offline_section_address, nullptr};

QString demangled(const char* name)
{
    int status = -1;
    // The buffer returned comes from malloc and is released with `free`. A name that cannot be
    // demangled returns null and is used unchanged.
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString out = QString::fromUtf8(status == 0 && plain ? plain : name);
    free(plain);
    return out;
}

} // namespace

struct FrameSymbolizer::Modules {
    Dwfl* dwfl = nullptr;
    ~Modules()
    {
        if (dwfl) dwfl_end(dwfl);
    }
};

FrameSymbolizer::FrameSymbolizer(const QByteArray& maps)
    : modules_(std::make_unique<Modules>())
{
    modules_->dwfl = dwfl_begin(&offlineCallbacks);
    if (!modules_->dwfl) return;
    dwfl_report_begin(modules_->dwfl);
    QStringList reported;
    for (const CrashMapping& m : executableMappings(maps)) {
        // One file can have several executable mappings but is registered once, from the first.
        // Entries such as [vdso] have no file to read.
        if (!m.path.startsWith(u'/') || reported.contains(m.path)) continue;
        reported << m.path;
        struct stat now {};
        const QByteArray path = m.path.toLocal8Bit();
        // For a file removed while mapped, the kernel appends " (deleted)" to the path, so `stat`
        // normally fails here.
        if (stat(path.constData(), &now) != 0 || quint64(now.st_ino) != m.inode) continue;
        // Loaded where the file's offset 0 lies; libdwfl takes that as the module's bias.
        dwfl_report_elf(modules_->dwfl, QFileInfo(m.path).fileName().toUtf8().constData(), path.constData(), -1,
                        m.start - m.offset, false);
    }
    // Completes the module set; it has to come before the first address lookup.
    dwfl_report_end(modules_->dwfl, nullptr, nullptr);
}

// Defined here, where Modules is complete, as the unique_ptr needs for deleting it.
FrameSymbolizer::~FrameSymbolizer() = default;

std::optional<FrameSymbol> FrameSymbolizer::symbolFor(quint64 address) const
{
    if (!modules_->dwfl) return std::nullopt;
    // A return address points after its call; look up the call itself so a call that
    // ends a function still names that function.
    const Dwarf_Addr lookup = address > 0 ? address - 1 : address;
    Dwfl_Module* module = dwfl_addrmodule(modules_->dwfl, lookup);
    if (!module) return std::nullopt;
    GElf_Off offset = 0;
    GElf_Sym symbol{};
    const char* name = dwfl_module_addrinfo(module, lookup, &offset, &symbol, nullptr, nullptr, nullptr);
    if (!name || !*name) return std::nullopt;
    // The offset was measured one byte early, so that byte is added back: address 0x1012 in a
    // function at 0x1000 is looked up as 0x1011, offset 0x11, and reported as 0x12.
    return FrameSymbol{demangled(name), quint64(offset) + (address > 0 ? 1 : 0)};
}

} // namespace glimso
