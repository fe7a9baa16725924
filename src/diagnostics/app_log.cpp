#include "diagnostics/app_log.h"

#include "core/build_info.h"
#include "core/serial_queue.h"
#include "diagnostics/current_user.h"
#include "diagnostics/log_file.h"
#include "diagnostics/redactor.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStandardPaths>

#include <string>

#include <syslog.h>

namespace glimso::AppLog {

namespace {

// Owns the file for the whole run. With an application object, it finishes its pending
// appends while Qt is still whole (as the application object goes away); later messages
// are dropped. Without one, the queue's destructor drains it at exit.
SerialQueue& queue()
{
    static SerialQueue logQueue(std::string(build::bundleIdentifier) + ".applog");
    static const bool drainsWithApplication = [] {
        if (!QCoreApplication::instance())
            return false;
        qAddPostRoutine([] { queue().shutdown(); });
        return true;
    }();
    (void)drainsWithApplication;
    return logQueue;
}

void mirrorToSystemLog(const QString& message)
{
    // The ident is a string literal, so it outlives every later syslog call.
    static const bool opened = [] {
        openlog(build::bundleIdentifier, LOG_PID, LOG_USER);
        return true;
    }();
    (void)opened;
    syslog(LOG_INFO, "%s", message.toUtf8().constData());
}

} // namespace

QString timestamp(const QDateTime& when)
{
    return QLocale::c().toString(when.toLocalTime(), u"yyyy-MM-dd HH:mm:ss.zzz");
}

Entry entry(const QString& category, const QString& redactedMessage, const QDateTime& when)
{
    QString tag = category;
    tag.replace(u'\n', u' ').replace(u'\r', u' ');
    const QString tagged = u'[' + tag + QStringLiteral("] ") + redactedMessage;
    return {tagged, timestamp(when) + u' ' + tagged};
}

QString filePath()
{
    static const QString path = [] {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        return data.isEmpty() ? QString() : data + QStringLiteral("/Glimso/Logs/glimso.log");
    }();
    return path;
}

void info(const QString& category, const QString& message)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QString redacted = Redactor::redact(message, CurrentUser::loginName(), CurrentUser::homePath());
    // syslog(3) blocks while the system logger is behind, so it runs on the queue too;
    // nothing unredacted leaves this thread.
    queue().async([category, redacted = std::move(redacted), now] {
        const Entry line = entry(category, redacted, QDateTime::fromMSecsSinceEpoch(now));
        mirrorToSystemLog(line.systemMessage);
        LogFile::append(filePath(), line.fileLine);
    });
}

QStringList recentLines(int count)
{
    QStringList lines;
    queue().sync([&] { lines = LogFile::recentLines(filePath(), count); });
    return lines;
}

} // namespace glimso::AppLog
