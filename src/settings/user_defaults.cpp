#include "settings/user_defaults.h"

#include "diagnostics/app_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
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

UserDefaults::UserDefaults(const QString& filePath)
{
    settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    if (settings_->status() == QSettings::FormatError) {
        // QSettings would rewrite the file with only what it could parse on the next write;
        // keep the user's file instead and start from the defaults.
        settings_.reset();
        const QString aside = filePath + QStringLiteral(".corrupt-")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (QFile::rename(filePath, aside)) movedAsideTo_ = aside;
        AppLog::info(QStringLiteral("app"),
                     QStringLiteral("settings file did not load; moved aside, using defaults"));
        settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    }
}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Glimso/Glimso.conf");
}

QString UserDefaults::filePath() const { return settings_->fileName(); }

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    for (auto it = defaults.begin(); it != defaults.end(); ++it) registered_.insert(it.key(), it.value());
}

bool UserDefaults::contains(const QString& key) const { return settings_->contains(key); }

QVariant UserDefaults::raw(const QString& key) const { return settings_->value(key); }

namespace {
// The stored value parsed by `parse`; else the registered default parsed the same way.
template <typename Parse>
auto read(const QSettings& s, const QVariantMap& registered, const QString& key, Parse parse)
    -> decltype(parse(QVariant()))
{
    if (s.contains(key))
        if (auto v = parse(s.value(key))) return v;
    if (registered.contains(key)) return parse(registered.value(key));
    return std::nullopt;
}
} // namespace

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    return read(*settings_, registered_, key, StoredValue::toBool);
}
std::optional<qint64> UserDefaults::integerValue(const QString& key) const
{
    return read(*settings_, registered_, key, StoredValue::toInteger);
}
std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    return read(*settings_, registered_, key, StoredValue::toDouble);
}
std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    return read(*settings_, registered_, key, StoredValue::toString);
}
std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const
{
    return read(*settings_, registered_, key, StoredValue::toData);
}
std::optional<QStringList> UserDefaults::stringArrayValue(const QString& key) const
{
    return read(*settings_, registered_, key, StoredValue::toStringArray);
}

void UserDefaults::write(const QString& key, const QVariant& value)
{
    settings_->setValue(key, value);
    settings_->sync();
}

void UserDefaults::setBool(const QString& key, bool value) { write(key, value); }
void UserDefaults::setInteger(const QString& key, qint64 value) { write(key, value); }
void UserDefaults::setDouble(const QString& key, double value) { write(key, value); }
void UserDefaults::setString(const QString& key, const QString& value) { write(key, value); }
void UserDefaults::setData(const QString& key, const QByteArray& value) { write(key, value); }
void UserDefaults::setStringArray(const QString& key, const QStringList& value) { write(key, value); }

void UserDefaults::remove(const QString& key)
{
    settings_->remove(key);
    settings_->sync();
}

} // namespace glimso
