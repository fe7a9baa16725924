#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <QSize>
#include <QString>
#include <optional>

namespace glimso {

// The file-name template language: "{date}", "{time}", "{app}", "{size}", "{id}".
// Pure functions over the values the settings hold, so any thread can name a file.
namespace FileNaming {

// The English default; each interface language has its own (translated in this context),
// see AppSettings::defaultFileNameTemplate.
inline constexpr const char* kDefaultTemplateContext = "glimso::FileNaming";
inline constexpr const char* kDefaultTemplate = QT_TRANSLATE_NOOP("glimso::FileNaming", "Glimso {date} at {time}");
inline constexpr const char* kIdToken = "{id}";

// The longest file name the file system takes, in UTF-8 bytes.
inline constexpr int kNameMaxBytes = 255;
// An app name is someone else's window title: it may fill at most this much of the name,
// so the template's own parts (an identifier above all) always fit.
inline constexpr int kAppNameMaxBytes = 128;

// The settings a name is made from.
struct Template {
    QString text; // fileNameTemplate
    qint64 nextID = 1; // used when no identifier is given
    qint64 idDigits = 1; // zero-padding width of the identifier
};

// The widest padding of an identifier: the digits of the largest 64-bit number. Wider
// zeros would only push the number itself out of a name cut to fit the file system, and
// every capture would then get the same name.
inline constexpr qint64 kMaxIdDigits = 19;

// n in decimal, zero-padded to idDigits, at most kMaxIdDigits (a minus sign goes before
// the zeros); no padding when idDigits is not larger than the number's length.
QString formattedID(qint64 n, qint64 idDigits);

// The template expanded for one file, without extension. Dates are formatted in the
// current locale and the date's own time zone. "/" and control characters become "-",
// ":" becomes ".", and a leading "." gets a "_" before it.
QString fileName(const Template& t, const std::optional<QString>& app, QSize size,
                 std::optional<qint64> id, const QDateTime& date);

// The name as one safe path component with `tail` (a " (N)" suffix and the extension)
// appended: no NUL, never empty, "." or "..", and at most kNameMaxBytes in UTF-8,
// shortened at a character boundary before the tail.
QString fittedName(const QString& name, const QString& tail);

// `text` cut at a character boundary so its UTF-8 form takes at most maxBytes.
QString truncatedToUtf8Bytes(const QString& text, int maxBytes);

} // namespace FileNaming
} // namespace glimso
