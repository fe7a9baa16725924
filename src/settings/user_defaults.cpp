#include "settings/user_defaults.h"

#include "core/regular_file.h"
#include "core/save_file_leftovers.h"
#include "diagnostics/app_log.h"
#include "diagnostics/message_filter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace glimso {

namespace StoredValue {

std::optional<bool> toBool(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    const QString s = v.toString().trimmed().toLower();
    if (s == u"true" || s == u"1") return true;
    if (s == u"false" || s == u"0") return false;
    return std::nullopt;
}

std::optional<qint64> toInteger(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return v.toLongLong();
    case QMetaType::QString: {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok, 10);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> toDouble(const QVariant& v)
{
    bool ok = false;
    double d = 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
        || v.typeId() == QMetaType::LongLong) {
        d = v.toDouble();
        ok = true;
    } else if (v.typeId() == QMetaType::QString) {
        d = v.toString().trimmed().toDouble(&ok);
    }
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<QString> toString(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) return v.toString();
    // An unquoted hand-written value with commas comes back from INI as a list.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
    return std::nullopt;
}

std::optional<QByteArray> toData(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    if (v.typeId() == QMetaType::QString) return v.toString().toUtf8();
    return std::nullopt;
}

std::optional<QStringList> toStringArray(const QVariant& v)
{
    // INI returns a one-element list as a plain string and an empty list as invalid.
    if (!v.isValid()) return QStringList{};
    if (v.typeId() == QMetaType::QStringList) return v.toStringList();
    if (v.typeId() == QMetaType::QString) return QStringList{v.toString()};
    return std::nullopt;
}

} // namespace StoredValue

namespace {

// How long a write waits for another process's write to the file before it goes on
// without removing leftovers.
constexpr int kLeftoverLockWaitMs = 200;

// QSettings decodes each value when it first parses its section; a value of a type this
// build does not know (an "@Variant(...)" written by something else) makes QVariant warn
// on stderr and reads as nothing.
bool isUndecodableValueWarning(QtMsgType, const QString& message)
{
    return message.startsWith(QLatin1String("QVariant::load"));
}

QString timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

bool pathIsTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// "<path><tag><time>", with "-2", "-3"... appended while that name is taken.
QString freeSiblingName(const QString& path, const QString& tag)
{
    const QString base = path + tag + timeStamp();
    QString candidate = base;
    for (int n = 2; pathIsTaken(candidate) && n < 1000; ++n) candidate = base + u'-' + QString::number(n);
    return candidate;
}

// Why a file that exists cannot be opened for reading; empty when it can, or when there
// is none (a dangling link reads as no file).
QString openForReadingError(const QString& path)
{
    if (!QFileInfo::exists(path)) return {};
    return RegularFile::open(path).error;
}

// QSettings only reports that a write failed; ask the file system why, the way QSettings
// writes: the file opened for writing in place, then a new one saved beside it.
QString writeFailureReason(const QString& path)
{
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite)) return file.errorString();
    }
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) return probe.errorString();
    probe.cancelWriting();
    return QStringLiteral("the file could not be saved");
}

// What QSettings read from the file.
struct Reading {
    bool formatError = false;
    bool accessError = false;
    qsizetype keys = 0;
    bool recognized = false; // some key is one the owner reads
    int undecodable = 0;     // values QSettings read as nothing
};

Reading readAll(QSettings& settings, const UserDefaults::ValueRecognizer& recognizes)
{
    const ScopedMessageFilter quiet(isUndecodableValueWarning);
    Reading r;
    const QStringList keys = settings.allKeys(); // parses every section
    r.keys = keys.size();
    for (const QString& key : keys) {
        const QVariant value = settings.value(key);
        if (!value.isValid()) ++r.undecodable;
        if (!r.recognized && (!recognizes || recognizes(key, value))) r.recognized = true;
    }
    r.undecodable = std::max(r.undecodable, quiet.heldBack());
    r.formatError = settings.status() == QSettings::FormatError;
    r.accessError = settings.status() == QSettings::AccessError;
    return r;
}

} // namespace

UserDefaults::UserDefaults(const QString& filePath, ValueRecognizer recognizes)
    : filePath_(filePath), recognizes_(std::move(recognizes))
{
    load();
}

UserDefaults::~UserDefaults() = default;

void UserDefaults::removeLeftovers()
{
    // QSettings writes under this lock; holding it, every leftover copy is a dead writer's.
    QLockFile lock(filePath_ + QStringLiteral(".lock"));
    if (!lock.tryLock(kLeftoverLockWaitMs)) return;
    if (const int removed = SaveFileLeftovers::removeBeside(filePath_, std::chrono::seconds(0)))
        AppLog::info(QStringLiteral("app"),
                     QStringLiteral("removed %1 copies of the settings file left by a write that was killed").arg(removed));
}

void UserDefaults::load()
{
    removeLeftovers();
    readError_.clear();
    copyBeforeWriting_ = false;
    settings_ = std::make_unique<QSettings>(filePath_, QSettings::IniFormat);
    readError_ = openForReadingError(filePath_);
    if (!readError_.isEmpty()) {
        AppLog::info(QStringLiteral("app"), QStringLiteral("settings file cannot be read: ") + readError_);
        return;
    }
    const Reading reading = readAll(*settings_, recognizes_);
    if (reading.accessError) {
        readError_ = QStringLiteral("QSettings could not read it");
        return;
    }
    if (reading.formatError || (reading.keys > 0 && !reading.recognized)) {
        moveAside();
        return;
    }
    // QSettings writes back only the values it decoded, and drops comments and stray
    // lines; such a file is copied before it is first rewritten.
    copyBeforeWriting_ = reading.undecodable > 0 || (reading.keys == 0 && QFileInfo(filePath_).size() > 0);
    if (reading.undecodable > 0)
        AppLog::info(QStringLiteral("app"),
                     QStringLiteral("settings file holds %1 values of unknown types; they read as absent")
                         .arg(reading.undecodable));
}

void UserDefaults::moveAside()
{
    // QSettings would rewrite the file with only what it could parse on the next write;
    // keep the user's file instead and start from the defaults. A symbolic link is moved
    // itself, so the file it points to stays exactly as it is.
    settings_.reset();
    QFile file(filePath_);
    const QString aside = freeSiblingName(filePath_, QStringLiteral(".corrupt-"));
    if (file.rename(aside)) {
        movedAsideTo_ = aside;
        AppLog::info(QStringLiteral("app"),
                     QStringLiteral("settings file did not load; moved aside, using defaults"));
    } else {
        // Left in place, it must not be written over.
        readError_ = QStringLiteral("it is not a settings file Glimso can read, and moving it aside failed: ")
            + file.errorString();
        AppLog::info(QStringLiteral("app"), QStringLiteral("settings file did not load: ") + readError_);
    }
    settings_ = std::make_unique<QSettings>(filePath_, QSettings::IniFormat);
}

bool UserDefaults::keepCopyBeforeWriting()
{
    if (!copyBeforeWriting_) return true;
    const QString copy = freeSiblingName(filePath_, QStringLiteral(".backup-"));
    QFile file(filePath_);
    if (!file.copy(copy))
        return failed(QStringLiteral("could not keep a copy of it before rewriting it: ") + file.errorString());
    copyBeforeWriting_ = false;
    copiedAsideTo_ = copy;
    AppLog::info(QStringLiteral("app"), QStringLiteral("settings file copied aside before its first rewrite"));
    return true;
}

bool UserDefaults::failed(const QString& reason)
{
    lastWriteError_ = reason;
    AppLog::info(QStringLiteral("app"), QStringLiteral("settings not written: ") + reason);
    if (onWriteFailure) onWriteFailure(reason);
    return false;
}

bool UserDefaults::write(const std::function<void(QSettings&)>& change)
{
    // QSettings reports an error for good once it has had one: start again from the file.
    if (readError_.isEmpty() && settings_->status() != QSettings::NoError) load();
    if (!readError_.isEmpty())
        return failed(QStringLiteral("it could not be read (%1), so it is left as it is").arg(readError_));
    if (!keepCopyBeforeWriting()) return false;
    removeLeftovers();
    {
        // Writing re-reads a file that changed on disk meanwhile.
        const ScopedMessageFilter quiet(isUndecodableValueWarning);
        change(*settings_);
        settings_->sync();
    }
    if (settings_->status() != QSettings::NoError) return failed(writeFailureReason(filePath_));
    lastWriteError_.clear();
    return true;
}

bool UserDefaults::reload()
{
    if (!readError_.isEmpty()) {
        // It may be readable now; a file that is still not is left alone.
        if (!openForReadingError(filePath_).isEmpty()) return false;
        load();
        return readError_.isEmpty();
    }
    auto fresh = std::make_unique<QSettings>(filePath_, QSettings::IniFormat);
    const Reading reading = readAll(*fresh, recognizes_);
    if (reading.accessError || reading.formatError) {
        AppLog::info(QStringLiteral("app"), QStringLiteral("settings file changed but does not read; kept as it was"));
        // QSettings shares what it parsed among its readers of the file: the next write
        // would rewrite it from that, so a copy is kept first.
        copyBeforeWriting_ = true;
        return false;
    }
    settings_ = std::move(fresh);
    return true;
}

QString UserDefaults::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Glimso/Glimso.conf");
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    for (auto it = defaults.begin(); it != defaults.end(); ++it) registered_.insert(it.key(), it.value());
}

bool UserDefaults::contains(const QString& key) const
{
    // A file that could not be read contributes nothing.
    return readError_.isEmpty() && settings_->contains(key);
}

namespace {
// The stored value parsed by `parse`; else the registered default parsed the same way.
template <typename Parse>
auto read(const UserDefaults& d, const QSettings& s, const QVariantMap& registered,
          const QString& key, Parse parse) -> decltype(parse(QVariant()))
{
    if (d.contains(key))
        if (auto v = parse(s.value(key))) return v;
    if (registered.contains(key)) return parse(registered.value(key));
    return std::nullopt;
}
} // namespace

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    return read(*this, *settings_, registered_, key, StoredValue::toBool);
}
std::optional<qint64> UserDefaults::integerValue(const QString& key) const
{
    return read(*this, *settings_, registered_, key, StoredValue::toInteger);
}
std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    return read(*this, *settings_, registered_, key, StoredValue::toDouble);
}
std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    return read(*this, *settings_, registered_, key, StoredValue::toString);
}
std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const
{
    return read(*this, *settings_, registered_, key, StoredValue::toData);
}
std::optional<QStringList> UserDefaults::stringArrayValue(const QString& key) const
{
    return read(*this, *settings_, registered_, key, StoredValue::toStringArray);
}

bool UserDefaults::setBool(const QString& key, bool value)
{
    return write([&](QSettings& s) { s.setValue(key, value); });
}
bool UserDefaults::setInteger(const QString& key, qint64 value)
{
    return write([&](QSettings& s) { s.setValue(key, value); });
}
bool UserDefaults::setDouble(const QString& key, double value)
{
    return write([&](QSettings& s) { s.setValue(key, value); });
}
bool UserDefaults::setString(const QString& key, const QString& value)
{
    return write([&](QSettings& s) { s.setValue(key, value); });
}
bool UserDefaults::setData(const QString& key, const QByteArray& value)
{
    return write([&](QSettings& s) { s.setValue(key, value); });
}
bool UserDefaults::setStringArray(const QString& key, const QStringList& value)
{
    return write([&](QSettings& s) { s.setValue(key, value); });
}
bool UserDefaults::remove(const QString& key)
{
    return write([&](QSettings& s) { s.remove(key); });
}

} // namespace glimso
