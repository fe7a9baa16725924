/*
 * Installs the desktop entry and icon for one user and makes the entry the default handler of the
 * URL scheme. Two functions work on text alone: entryFor rewrites the entry's command lines, and
 * withSchemeHandler edits the associations. installForUser reads the inputs, passes them through
 * these functions and writes the three results.
 */
#include "app/desktop_integration.h"

#include "app/launch_at_login.h"
#include "core/regular_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace glimso {
namespace {

const QString kEntryName = QStringLiteral("glimso.desktop");
const QString kSchemeKey = QStringLiteral("x-scheme-handler/glimso");
const QString kDefaultsGroup = QStringLiteral("[Default Applications]");

QByteArray resource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAtomically(const QString& path, const QByteArray& content, QString* error)
{
    // A folder that cannot be made is not reported here; opening the file then fails and gives the
    // error.
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit())
        return true;
    if (error) *error = QStringLiteral("could not write %1: %2").arg(path, file.errorString());
    return false;
}

} // namespace

QString DesktopIntegration::entryFor(const QString& entryTemplate, const QString& executable)
{
    const QString exec = QStringLiteral("Exec=") + autostart::quoteExecArgument(executable);
    QStringList lines = entryTemplate.split(u'\n');
    // Only the command word is replaced and its arguments stay: "Exec=glimso ARG" becomes "Exec=",
    // the quoted executable and " ARG". The space in the test keeps a longer name such as
    // "Exec=glimsox" from matching.
    for (QString& line : lines)
        if (line == u"Exec=glimso" || line.startsWith(QStringLiteral("Exec=glimso ")))
            line = exec + line.mid(QStringLiteral("Exec=glimso").size());
    return lines.join(u'\n');
}

QString DesktopIntegration::withSchemeHandler(const QString& mimeappsText)
{
    QStringList lines = mimeappsText.split(u'\n');
    // A final newline leaves an empty last element after the split. It is dropped because each
    // return adds the newline again; empty text becomes an empty list this way.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    const QString entry = kSchemeKey + u'=' + kEntryName + u';';
    bool inDefaults = false;
    for (QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            // Each group header sets this anew, so the same key in another group, such as "[Added
            // Associations]", is left alone.
            inDefaults = trimmed == kDefaultsGroup;
        } else if (inDefaults && trimmed.section(u'=', 0, 0).trimmed() == kSchemeKey) {
            line = entry;
            return lines.join(u'\n') + u'\n';
        }
    }
    // Add the key at the end of the defaults group, or a new group at the end.
    int at = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == kDefaultsGroup) {
            // `at` runs to the next group header or the end, then back over blank lines. With the
            // header at 0, one key at 1, a blank at 2 and another group at 3, it goes to 3 and
            // back to 2, so the new key joins its group above the blank line.
            at = i + 1;
            while (at < lines.size() && !lines[at].trimmed().startsWith(u'[')) ++at;
            while (at > i + 1 && lines[at - 1].trimmed().isEmpty()) --at;
            break;
        }
    if (at < 0) {
        if (!lines.isEmpty()) lines << QString();
        lines << kDefaultsGroup;
        at = lines.size();
    }
    lines.insert(at, entry);
    return lines.join(u'\n') + u'\n';
}

bool DesktopIntegration::installForUser(const QString& executable, QString* report, QString* error)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (data.isEmpty() || config.isEmpty()) {
        if (error) *error = QStringLiteral("no data or configuration folder");
        return false;
    }
    const QString entryPath = data + QStringLiteral("/applications/") + kEntryName;
    const QString iconPath = data + QStringLiteral("/icons/hicolor/scalable/apps/glimso.svg");
    const QString mimeapps = config + QStringLiteral("/mimeapps.list");

    const QString entry = entryFor(QString::fromUtf8(resource(QStringLiteral(":/desktop/glimso.desktop"))),
                                   executable);
    const QString mimeText = QString::fromUtf8(RegularFile::read(mimeapps).bytes.value_or(QByteArray()));
    // The writes stop at the first failure, and files already written stay. The association comes
    // last, so it never names an entry that this call failed to write.
    if (!writeAtomically(entryPath, entry.toUtf8(), error)
        || !writeAtomically(iconPath, resource(QStringLiteral(":/desktop/glimso.svg")), error)
        || !writeAtomically(mimeapps, withSchemeHandler(mimeText).toUtf8(), error))
        return false;
    if (report) *report = QStringList{entryPath, iconPath, mimeapps}.join(u'\n');
    return true;
}

} // namespace glimso
