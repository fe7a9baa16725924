/*
 * Builds, reads and switches the desktop entry that starts Glimso at login. The text helpers turn
 * a path into entry text and judge whether an entry's text is enabled; LoginItem applies them to
 * files, looking in the user's folder first and then the system folders. Switching writes or
 * removes the user's entry, then reads the folders again, so the reported status comes from what
 * is on disk rather than from what was asked. Failures are kept as the last error, apart from the
 * status.
 */
#include "app/launch_at_login.h"

#include "core/regular_file.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace glimso {

namespace autostart {

namespace {

// Characters that force an Exec argument into double quotes.
bool isReserved(QChar c)
{
    // '%' is not listed because quotes do not protect it; quoteExecArgument doubles it instead.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#`()");
    return reserved.contains(c);
}

// The escapes every string value gets, applied after the Exec quoting.
QString escapeValue(const QString& value)
{
    // One pass over the input, so a backslash added for one character is not escaped again by a
    // later step.
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u'\\') out += QStringLiteral("\\\\");
        else if (c == u'\n') out += QStringLiteral("\\n");
        else if (c == u'\t') out += QStringLiteral("\\t");
        else if (c == u'\r') out += QStringLiteral("\\r");
        else out += c;
    }
    return out;
}

// GLib's reading of a boolean: "true"/"1" or "false"/"0"; anything else is no value.
std::optional<bool> parseBoolean(const QByteArray& value)
{
    // Other spellings, such as "True" or "yes", give no value, so textIsEnabled lets them change
    // nothing.
    if (value == "true" || value == "1") return true;
    if (value == "false" || value == "0") return false;
    return std::nullopt;
}

} // namespace

// The order of the steps matters: the value escapes must also cover the backslashes that quoting
// adds. For example, /opt/a$b becomes "/opt/a\$b" in quotes, and then "/opt/a\\$b" in the file. A
// literal backslash ends up as four.
QString quoteExecArgument(const QString& argument)
{
    QString arg = argument;
    arg.replace(u'%', QStringLiteral("%%"));
    // An empty argument needs the quotes too, or nothing would mark its place on the Exec line.
    bool needsQuotes = arg.isEmpty();
    for (QChar c : arg) needsQuotes = needsQuotes || isReserved(c);
    if (needsQuotes) {
        QString quoted = QStringLiteral("\"");
        for (QChar c : arg) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
            quoted += c;
        }
        arg = quoted + u'"';
    }
    return escapeValue(arg);
}

QString executableToStart(const QString& applicationFilePath, const QString& appImagePath)
{
    // An empty or relative value falls back to the binary's own path, since a relative one would
    // depend on the working directory at login.
    if (!appImagePath.isEmpty() && QDir::isAbsolutePath(appImagePath)) return appImagePath;
    return applicationFilePath;
}

QByteArray entryText(const QString& executable, const QString& comment)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Glimso\n");
    // Escaping keeps a line break in the translated comment from starting a new line in the entry.
    // The Exec value below comes out of quoteExecArgument already escaped; a second pass would
    // double its backslashes.
    text += QStringLiteral("Comment=") + escapeValue(comment) + u'\n';
    text += QStringLiteral("Exec=") + quoteExecArgument(executable) + u'\n';
    text += QStringLiteral("Icon=glimso\n"
                           "NoDisplay=false\n"
                           "X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

QByteArray hiddenEntryText()
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Glimso\n"
           "Hidden=true\n";
}

bool textIsEnabled(const QByteArray& text)
{
    bool hasEntryGroup = false;
    bool inEntryGroup = false;
    // Starts true and is only ever cleared, so a later Hidden=false does not undo an earlier
    // Hidden=true.
    bool enabled = true;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            // Any other group header ends the entry group, so a Hidden key under, say, an action
            // group is ignored.
            inEntryGroup = line == "[Desktop Entry]";
            hasEntryGroup = hasEntryGroup || inEntryGroup;
            continue;
        }
        if (!inEntryGroup) continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) continue;
        const QByteArray key = line.left(equals).trimmed();
        const std::optional<bool> value = parseBoolean(line.mid(equals + 1).trimmed());
        if (key == "Hidden" && value == true) enabled = false;
        if (key == "X-GNOME-Autostart-enabled" && value == false) enabled = false;
    }
    return hasEntryGroup && enabled;
}

Folders Folders::standard()
{
    // The first location is $XDG_CONFIG_HOME, the rest are $XDG_CONFIG_DIRS in order.
    const QStringList configs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    Folders folders;
    // The system folders keep their order because lookups stop at the first folder that has an
    // entry.
    for (qsizetype i = 0; i < configs.size(); ++i) {
        const QString folder = configs[i] + QStringLiteral("/autostart");
        if (i == 0) folders.user = folder;
        else folders.system.append(folder);
    }
    return folders;
}

} // namespace autostart

namespace {

std::optional<QByteArray> readFile(const QString& path)
{
    return RegularFile::read(path).bytes;
}

} // namespace

LoginItem::LoginItem(QObject* parent)
    : LoginItem(autostart::Folders::standard(),
                autostart::executableToStart(QCoreApplication::applicationFilePath(),
                                             qEnvironmentVariable("APPIMAGE")),
                parent)
{
}

LoginItem::LoginItem(autostart::Folders folders, QString executable, QObject* parent)
    : QObject(parent), folders_(std::move(folders)), executable_(std::move(executable))
{
    // Set directly rather than through refresh(), so construction emits no statusChanged.
    status_ = readStatus();
}

void LoginItem::setEnabled(bool on)
{
    // Clears the previous failure first, so repeating the same failure still emits
    // lastErrorChanged, once for the clearing and once for the new error.
    setLastError(std::nullopt);
    std::optional<QString> error;
    if (on) {
        error = writeUserEntry(autostart::entryText(executable_, tr("Take screenshots")));
    } else if (systemEntryEnabled()) {
        // Removing our entry would let the system's start Glimso again; hide it instead.
        error = writeUserEntry(autostart::hiddenEntryText());
    } else {
        error = removeUserEntry();
    }
    if (error) setLastError(error);
    // Runs after a failure as well: the status then still shows what the folders hold.
    refresh();
}

void LoginItem::refresh()
{
    const LoginItemStatus current = readStatus();
    if (current == status_) return;
    // Stored before the signal, so a slot that calls status() sees the new value.
    status_ = current;
    emit statusChanged(status_);
}

void LoginItem::openSystemSettingsLoginItems()
{
    // Static, so it uses the standard folder and not the folders an instance was given. The folder
    // is created first because it may not exist until an entry is written.
    const QString folder = autostart::Folders::standard().user;
    QDir().mkpath(folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

QString LoginItem::userEntryPath() const
{
    return folders_.user + u'/' + QLatin1String(autostart::entryFileName);
}

LoginItemStatus LoginItem::readStatus() const
{
    // The session starts whichever entry of this name it finds first; an unreadable one
    // starts nothing.
    QStringList folders{folders_.user};
    folders += folders_.system;
    for (const QString& folder : folders) {
        const QString path = folder + u'/' + QLatin1String(autostart::entryFileName);
        if (!QFileInfo::exists(path)) continue;
        const std::optional<QByteArray> text = readFile(path);
        // The first entry found decides, even when it is disabled: a hidden user entry masks an
        // enabled system one.
        return text && autostart::textIsEnabled(*text) ? LoginItemStatus::enabled
                                                       : LoginItemStatus::notRegistered;
    }
    return LoginItemStatus::notRegistered;
}

// Leaves out the user's folder on purpose: it tells setEnabled(false) what would take effect once
// the user's entry is gone.
bool LoginItem::systemEntryEnabled() const
{
    for (const QString& folder : folders_.system) {
        const QString path = folder + u'/' + QLatin1String(autostart::entryFileName);
        if (!QFileInfo::exists(path)) continue;
        const std::optional<QByteArray> text = readFile(path);
        return text && autostart::textIsEnabled(*text);
    }
    return false;
}

std::optional<QString> LoginItem::writeUserEntry(const QByteArray& text) const
{
    const QString path = userEntryPath();
    if (!QDir().mkpath(folders_.user))
        return tr("Could not create the folder “%1”.").arg(QDir::toNativeSeparators(folders_.user));
    // Written beside the entry and renamed over it, so a crash never leaves half an entry.
    QSaveFile file(path);
    // The chain stops at the first step that fails, so errorString() describes that step. Without
    // a successful commit() the previous entry stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return tr("Could not write “%1”: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return std::nullopt;
}

std::optional<QString> LoginItem::removeUserEntry() const
{
    const QString path = userEntryPath();
    QFile file(path);
    // exists() follows links and reports a dangling one as absent; the link check makes sure it is
    // removed too. Having nothing to remove counts as success.
    if (!QFileInfo(path).isSymLink() && !file.exists()) return std::nullopt;
    if (!file.remove())
        return tr("Could not remove “%1”: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return std::nullopt;
}

void LoginItem::setLastError(const std::optional<QString>& error)
{
    // An unchanged error emits nothing, so clearing when there is none stays silent.
    if (error == lastError_) return;
    lastError_ = error;
    emit lastErrorChanged(lastError_);
}

} // namespace glimso
