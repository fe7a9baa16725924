/*
 * Reads the machine's description from small system files, uname and Qt, replacing a missing
 * distribution or model name with a fixed word.
 */
#include "diagnostics/system_info.h"

#include "core/regular_file.h"

#include <QSysInfo>
#include <sys/utsname.h>

namespace glimso::SystemInfo {

namespace {
QString readSmallFile(const QString& path)
{
    // A failed read becomes an empty string, which the callers take as their cue to fall back.
    return QString::fromUtf8(RegularFile::read(path, 64 * 1024).bytes.value_or(QByteArray()));
}

// os-release values may be quoted with single or double quotes.
QString unquote(QString v)
{
    v = v.trimmed();
    // The length check keeps a lone quote from counting as both opening and closing.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}
} // namespace

QString prettyNameFromOsRelease(const QString& text)
{
    QString name;
    for (const QString& line : text.split(u'\n')) {
        // PRETTY_NAME wins wherever it stands, so it returns at once, while NAME is only
        // remembered until the end. 12 and 5 are the lengths of the prefixes.
        if (line.startsWith(QLatin1String("PRETTY_NAME="))) return unquote(line.mid(12));
        if (line.startsWith(QLatin1String("NAME="))) name = unquote(line.mid(5));
    }
    return name.isEmpty() ? QStringLiteral("Linux") : name;
}

QString operatingSystemName()
{
    QString text = readSmallFile(QStringLiteral("/etc/os-release"));
    if (text.isEmpty()) text = readSmallFile(QStringLiteral("/usr/lib/os-release"));
    return prettyNameFromOsRelease(text);
}

QString kernelRelease()
{
    utsname u{};
    // An empty string means uname failed.
    return uname(&u) == 0 ? QString::fromLatin1(u.release) : QString();
}

QString hardwareModel()
{
    const QString model = readSmallFile(QStringLiteral("/sys/class/dmi/id/product_name")).trimmed();
    return model.isEmpty() ? QStringLiteral("unknown") : model;
}

QString architecture() { return QSysInfo::currentCpuArchitecture(); }

} // namespace glimso::SystemInfo
