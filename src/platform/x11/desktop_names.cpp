/*
 * Maps a window's WM_CLASS strings to the display names in the installed .desktop files. The
 * constructor starts readIndex on another thread and nameFor only polls its shared future, so a
 * caller is not held up by disk reads and gets an empty string until the index is complete. From
 * then on the index is only read, which is why lookups take no lock. An empty name means "nothing
 * to show" throughout: in the index it marks a hidden or nameless entry, and lookUp passes over
 * it.
 */
#include "platform/x11/desktop_names.h"

#include "core/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace glimso {
namespace {

struct Entry {
    QString name;
    QString wmClass;
    bool hidden = false;
};

// Only the few keys of the main group are needed; the rest of the file is skipped.
Entry readEntry(const QString& path)
{
    Entry entry;
    const RegularFile::Opened opened = RegularFile::open(path);
    if (!opened) return entry;
    QFile& file = *opened;
    bool mainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // The next group header ends the reading, so a Name= in a later group, such as an
            // action's, cannot replace the entry's own.
            if (mainGroup) break;
            mainGroup = line == QLatin1String("[Desktop Entry]");
        } else if (mainGroup) {
            // Matching up to the equals sign leaves out translated keys such as Name[de]=.
            if (line.startsWith(QLatin1String("Name="))) entry.name = line.mid(5).trimmed();
            else if (line.startsWith(QLatin1String("StartupWMClass=")))
                entry.wmClass = line.mid(15).trimmed();
            else if (line == QLatin1String("Hidden=true")) entry.hidden = true;
        }
    }
    return entry;
}

} // namespace

DesktopNames& DesktopNames::shared()
{
    static DesktopNames instance;
    return instance;
}

DesktopNames::DesktopNames()
    : m_index(std::async(std::launch::async, [] { return readIndex(dataDirs()); }).share())
{
}

QStringList DesktopNames::dataDirs()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty()) system = QStringLiteral("/usr/local/share:/usr/share");
    return QStringList{home} + system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

DesktopNames::Index DesktopNames::readIndex(const QStringList& dirs)
{
    Index index;
    for (const QString& dir : dirs) {
        const QDir applications(dir + QStringLiteral("/applications"));
        const QStringList files =
            applications.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            // Only the last suffix goes: org.gnome.Nautilus.desktop gives the key
            // org.gnome.nautilus.
            const QString key = QFileInfo(file).completeBaseName().toLower();
            if (index.byFileName.contains(key)) continue; // hidden by an earlier folder
            const Entry entry = readEntry(applications.filePath(file));
            if (entry.hidden || entry.name.isEmpty()) {
                // The empty name still claims the key, so a Hidden=true entry in the user's folder
                // also suppresses the system's file of the same name.
                index.byFileName.insert(key, QString());
                continue;
            }
            index.byFileName.insert(key, entry.name);
            if (!entry.wmClass.isEmpty() && !index.byWmClass.contains(entry.wmClass.toLower()))
                index.byWmClass.insert(entry.wmClass.toLower(), entry.name);
        }
    }
    return index;
}

QString DesktopNames::lookUp(const Index& index, const QString& instance, const QString& className)
{
    for (const QString& key : {className.toLower(), instance.toLower()}) {
        if (key.isEmpty()) continue;
        if (const QString name = index.byWmClass.value(key); !name.isEmpty()) return name;
    }
    // Reached only when neither string matched a StartupWMClass; here the instance goes before the
    // class.
    for (const QString& key : {instance.toLower(), className.toLower()}) {
        if (key.isEmpty()) continue;
        if (const QString name = index.byFileName.value(key); !name.isEmpty()) return name;
    }
    return {};
}

QString DesktopNames::nameFor(const QString& instance, const QString& className) const
{
    // A zero wait just asks for the state. It can become ready only because the constructor asks
    // for launch::async: a deferred task would not start by being polled.
    if (m_index.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return {};
    return lookUp(m_index.get(), instance, className);
}

} // namespace glimso
