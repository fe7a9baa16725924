#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace glimso {

// The application's persistent key-value domain: an INI file read through QSettings.
//
// After a restart INI gives every value back as text, so each read parses its value
// explicitly for the type asked; a value that does not parse reads as absent, and an
// absent key reads as its registered default when it has one.
//
// No byte of the user's file is ever destroyed: a file Glimso cannot read is moved aside,
// one that QSettings would rewrite with losses is copied aside before the first write,
// and one that exists but cannot be opened is never written over.
class UserDefaults {
public:
    // Whether a key and its value, as the file gives it back, is one the owner of the
    // domain reads: a known key whose value parses to its type.
    using ValueRecognizer = std::function<bool(const QString& key, const QVariant& value)>;

    // Opens (or will create) the INI file. A file that does not load cleanly (QSettings
    // finds its format broken, or it holds keys but not one that `recognizes` accepts) is
    // moved aside as "<name>.corrupt-<time>" and the domain starts empty. Without a
    // recognizer every key is accepted.
    explicit UserDefaults(const QString& filePath, ValueRecognizer recognizes = {});
    ~UserDefaults();

    // ~/.config/Glimso/Glimso.conf, following XDG_CONFIG_HOME.
    static QString standardFilePath();

    QString filePath() const { return filePath_; }
    // Where a corrupt file was moved at opening, or empty.
    QString movedAsideTo() const { return movedAsideTo_; }
    // Where the file was copied before the first write because QSettings would not write
    // all of it back (a value it could not decode, lines it drops), or empty.
    QString copiedAsideTo() const { return copiedAsideTo_; }
    // Why the file, which exists, could not be read; empty when it could. The domain then
    // reads as empty and every write is refused, so the file is left as it is.
    QString readError() const { return readError_; }
    // Why the latest write did not reach the file; empty when it did.
    QString lastWriteError() const { return lastWriteError_; }
    // Called with the reason whenever a write does not reach the file.
    std::function<void(const QString& reason)> onWriteFailure;

    // Takes in what another process wrote to the file since it was last read. False, and
    // the values read before kept, when the file cannot be read or does not parse now (it
    // is never moved aside for that: it may be a hand edit being saved).
    bool reload();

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

    // Writes go to disk at once; each says whether it got there (see lastWriteError).
    bool setBool(const QString& key, bool value);
    bool setInteger(const QString& key, qint64 value);
    bool setDouble(const QString& key, double value);
    bool setString(const QString& key, const QString& value);
    bool setData(const QString& key, const QByteArray& value);
    bool setStringArray(const QString& key, const QStringList& value);
    bool remove(const QString& key);

private:
    // Removes the complete copies of the file that a write killed at its rename left
    // beside it ("Glimso.conf.XXXXXX"); done as the file is opened and before each write.
    void removeLeftovers();
    void load();
    void moveAside();
    bool keepCopyBeforeWriting();
    bool write(const std::function<void(QSettings&)>& change);
    bool failed(const QString& reason);

    QString filePath_;
    ValueRecognizer recognizes_;
    std::unique_ptr<QSettings> settings_;
    QVariantMap registered_;
    QString movedAsideTo_;
    QString copiedAsideTo_;
    QString readError_;
    QString lastWriteError_;
    bool copyBeforeWriting_ = false;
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
