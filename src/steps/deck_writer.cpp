#include "steps/deck_writer.h"

#include "core/regular_file.h"
#include "capture/image_file.h"
#include "core/out_of_memory.h"
#include "steps/deck_output.h"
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

namespace {

// Why a step cannot go into the deck; empty when it can.
QString checkStep(const QString& file)
{
    const auto size = pngSize(file);
    if (!size) return QStringLiteral("not a PNG image: %1").arg(file);
    // Decoded whole, one at a time: a PNG cut short, or one too large to read back, would
    // make a slide no viewer shows.
    const ImageFile::Read read = ImageFile::read(file, false);
    if (read.ok() && read.format == "png") return {};
    if (read.problem == ImageFile::Problem::none) return QStringLiteral("not a PNG image: %1").arg(file);
    return read.message(file);
}

QString writeDeck(const QStringList& pngFiles, const QString& deckPath, const QString& title)
{
    QList<QSizeF> sizes;
    for (const QString& file : pngFiles) {
        if (const QString problem = checkStep(file); !problem.isEmpty()) return problem;
        sizes << QSizeF(*pngSize(file));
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

    // The archive goes to a staged file that takes the deck's name only when complete.
    DeckOutput output(deckPath);
    zip_error_t openError;
    zip_error_init(&openError);
    zip_source_t* destination = output.source(&openError);
    Archive archive(destination ? zip_open_from_source(destination, ZIP_CREATE | ZIP_TRUNCATE, &openError) : nullptr);
    if (!archive) {
        if (destination) zip_source_free(destination);
        const QString message = QStringLiteral("cannot write the deck %1: %2").arg(deckPath, QString::fromUtf8(zip_error_strerror(&openError)));
        zip_error_fini(&openError);
        return message;
    }
    zip_error_fini(&openError);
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
    if (!output.publish()) return failure + QStringLiteral("the finished archive could not take its name");
    return {};
}

} // namespace

QString write(const QStringList& pngFiles, const QString& deckPath, const QString& title)
{
    QString error;
    // The staged file goes with the unwinding, so nothing is left of a deck that ran out.
    if (!finishesWithinMemory([&] { error = writeDeck(pngFiles, deckPath, title); }))
        return QStringLiteral("Not enough memory to write the deck");
    return error;
}

} // namespace glimso::DeckWriter
