#pragma once

#include "steps/history_policy.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

namespace glimso {

class Clipboard;

// The recent captures: PNG files in a folder of Glimso's own, the newest kLimit of them.
// The folder is the whole state, read afresh by every call; files that are not entries
// (other names, hidden files, folders) are never listed, pruned or deleted, and every
// entry listed is pruned and cleared alike. Main thread.
namespace CaptureHistory {

// $XDG_DATA_HOME/Glimso/History (~/.local/share/Glimso/History); empty without a data folder.
QString folder();

// Writes the capture as a new entry, whole or not at all, then prunes to the limit. `png`
// is the image already encoded, when the caller has it. The new file's path, or nothing
// when it could not be written (logged with the reason, also given in `why`).
std::optional<QString> add(const QString& folder, const QImage& image, const QByteArray& png = {},
                           const QDateTime& now = QDateTime::currentDateTimeUtc(), QString* why = nullptr);

// Whether the entry reads as a whole PNG image: its header, its size and its closing chunk
// (a capture cut short by a full disk or a crash has none).
bool isReadable(const QString& path);

// The entries, newest first (HistoryPolicy::sorted).
QList<HistoryPolicy::DatedFile> entries(const QString& folder);

// Deletes the entries beyond the newest kLimit; a file that will not go stays (and the
// log says so).
void prune(const QString& folder);
// Deletes every entry and the thumbnails kept for the menu (the hidden folder
// ".thumbnails" in the history folder); the folder and whatever else it holds stay.
void clear(const QString& folder);

// The file's birth time (statx), else its modification time; nothing when neither can be
// read.
std::optional<QDateTime> entryDate(const QString& path);

// Puts the entry on the clipboard as the picture and as the file, in one write. False,
// with the clipboard untouched, when the file does not load as an image or the clipboard
// does not take it.
bool copyToClipboard(const QString& file, Clipboard& clipboard);

// The entry's menu thumbnail, at twice its size in points for HiDPI screens; a null image
// when the file does not load. Kept in a hidden folder beside the entries, made again
// whenever the entry is newer than it.
QImage thumbnail(const QString& entry);

} // namespace CaptureHistory
} // namespace glimso
