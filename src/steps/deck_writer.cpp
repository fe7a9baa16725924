#include "steps/deck_writer.h"

#include "core/regular_file.h"
#include "steps/pptx.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <deque>
#include <memory>
#include <zip.h>

namespace glimso::DeckWriter {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

QString archiveError(zip_t* archive) { return QString::fromUtf8(zip_strerror(archive)); }

} // namespace

std::optional<QSize> pngSize(const QString& path)
{
    const RegularFile::Opened file = RegularFile::open(path);
    if (!file) return std::nullopt;
    QImageReader reader(file.file.get()); // by content: a JPEG named .png is not a PNG
    if (reader.format() != "png") return std::nullopt;
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    return size;
}

QString write(const QStringList& pngFiles, const QString& deckPath, const QString& title)
{
    QList<QSizeF> sizes;
    for (const QString& file : pngFiles) {
        const auto size = pngSize(file);
        if (!size) return QStringLiteral("not a PNG image: %1").arg(file);
        sizes << QSizeF(*size);
    }
    const QMap<QString, QString> parts = PPTX::parts(sizes, title);

    // The package's entries by path: XML text, or the image file it copies.
    struct Entry {
        QByteArray text;
        QString file;
    };
    QMap<QString, Entry> entries;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) entries.insert(it.key(), {it.value().toUtf8(), {}});
    for (qsizetype i = 0; i < pngFiles.size(); ++i)
        entries.insert(PPTX::mediaPath(int(i) + 1), {{}, QFileInfo(pngFiles[i]).absoluteFilePath()});

    int error = 0;
    // libzip writes the archive to a temporary file in the deck's folder on close and then
    // renames it into place; until then the deck path is not touched.
    Archive archive(zip_open(QFile::encodeName(deckPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive) {
        zip_error_t why;
        zip_error_init_with_code(&why, error);
        const QString message = QStringLiteral("cannot write the deck %1: %2").arg(deckPath, QString::fromUtf8(zip_error_strerror(&why)));
        zip_error_fini(&why);
        return message;
    }
    zip_t* za = archive.get();
    const QString failure = QStringLiteral("cannot write the deck %1: ").arg(deckPath);

    // "[Content_Types].xml" sorts first, then _rels, docProps and ppt, each folder's entry
    // before what it holds.
    QSet<QString> folders;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString& name = it.key();
        for (qsizetype slash = name.indexOf(u'/'); slash >= 0; slash = name.indexOf(u'/', slash + 1)) {
            const QString folder = name.left(slash + 1);
            if (folders.contains(folder)) continue;
            folders.insert(folder);
            if (zip_dir_add(za, folder.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0) return failure + archiveError(za);
        }
        zip_source_t* source = it->file.isEmpty()
            ? zip_source_buffer(za, it->text.constData(), zip_uint64_t(it->text.size()), 0)
            : zip_source_file(za, QFile::encodeName(it->file).constData(), 0, -1 /* to its end */);
        if (!source) {
            if (!it->file.isEmpty()) return QStringLiteral("cannot read %1: %2").arg(it->file, archiveError(za));
            return failure + archiveError(za);
        }
        const zip_int64_t index = zip_file_add(za, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return failure + archiveError(za);
        }
        // PNG data is compressed already: stored, it costs one copy.
        const zip_int32_t method = it->file.isEmpty() ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
        if (zip_set_file_compression(za, zip_uint64_t(index), method, 0) < 0) return failure + archiveError(za);
    }
    if (zip_close(za) < 0) return failure + archiveError(za); // the archive discards itself
    archive.release();
    return {};
}

} // namespace glimso::DeckWriter
