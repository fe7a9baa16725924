#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace glimso {

// The application's persistent key-value domain: an INI file read through QSettings.
//
// After a restart INI gives every value back as text, so each read parses its value
// explicitly for the type asked; a value that does not parse reads as absent, and an
// absent key reads as its registered default when it has one.
class UserDefaults {
public:
    // Opens (or will create) the INI file. A file that does not load cleanly is moved
    // aside as "<name>.corrupt-<time>" and the domain starts empty.
    explicit UserDefaults(const QString& filePath);
    ~UserDefaults();

    // ~/.config/Glimso/Glimso.conf, following XDG_CONFIG_HOME.
    static QString standardFilePath();

    QString filePath() const;
    // Where a corrupt file was moved at opening, or empty.
    QString movedAsideTo() const { return movedAsideTo_; }

    // Values used when a key is absent (or its value does not parse).
    void registerDefaults(const QVariantMap& defaults);

    // Whether the file holds the key, whatever its value.
    bool contains(const QString& key) const;

    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QStringList> stringArrayValue(const QString& key) const;

    // Writes go to disk at once.
    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);
    void setStringArray(const QString& key, const QStringList& value);
    void remove(const QString& key);

private:
    QVariant raw(const QString& key) const;
    void write(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> settings_;
    QVariantMap registered_;
    QString movedAsideTo_;
};

// Parsers for the text INI gives back; exposed for tests.
namespace StoredValue {
std::optional<bool> toBool(const QVariant& v);
std::optional<qint64> toInteger(const QVariant& v);
std::optional<double> toDouble(const QVariant& v);
std::optional<QString> toString(const QVariant& v);
std::optional<QByteArray> toData(const QVariant& v);
std::optional<QStringList> toStringArray(const QVariant& v);
}

} // namespace glimso
