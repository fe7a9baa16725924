#include "steps/step_recorder.h"

#include "capture/file_publisher.h"
#include "capture/image_encoders.h"
#include "capture/saver.h"
#include "steps/deck_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace glimso {

namespace {
// Recordings started within one second: a number after the name keeps them apart.
constexpr int kMaxSameSecondFolders = 100;
// Removes the folder when it is an empty folder; otherwise says why it stays.
QString removeEmptyFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink()) return QStringLiteral("is no longer there");
    if (info.isSymLink() || !info.isDir()) return QStringLiteral("has something else in its place, which was kept");
    if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return QStringLiteral("holds files that are not steps and was kept");
    if (::rmdir(QFile::encodeName(folder).constData()) != 0)
        return QStringLiteral("could not be removed: ") + QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

} // namespace

StepRecorder& StepRecorder::shared()
{
    static StepRecorder recorder;
    return recorder;
}

QString StepRecorder::folderName(const QDateTime& start)
{
    return QStringLiteral("Glimso Steps ") + start.toString(QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
}

QString StepRecorder::stepFileName(int number)
{
    return QStringLiteral("Step %1.png").arg(number, 2, 10, QLatin1Char('0'));
}

QString StepRecorder::deckPath(const QString& folder)
{
    const QFileInfo info(folder);
    return QDir(folder).filePath(info.fileName() + QStringLiteral(".pptx"));
}

bool StepRecorder::start(const QString& saveFolder, const QDateTime& now)
{
    if (isActive()) return true;
    if (saveFolder.isEmpty() || !QDir().mkpath(saveFolder)) return false;
    const QDir parent(saveFolder);
    const QString name = folderName(now);
    for (int n = 1; n <= kMaxSameSecondFolders; ++n) {
        const QString candidate = parent.filePath(n == 1 ? name : name + QStringLiteral(" (%1)").arg(n));
        if (QFileInfo::exists(candidate)) continue;
        if (!parent.mkdir(QFileInfo(candidate).fileName())) return false;
        m_folder = QFileInfo(candidate).absoluteFilePath();
        m_steps.clear();
        changed();
        return true;
    }
    return false;
}

std::optional<QString> StepRecorder::add(const QImage& image, const QByteArray& png)
{
    m_lastFailure.clear();
    if (!m_folder) return std::nullopt;
    const QByteArray bytes = png.isEmpty() ? ImageEncoders::png(image).value_or(QByteArray()) : png;
    if (bytes.isEmpty()) {
        m_lastFailure = QCoreApplication::translate("StepRecorder", "The image could not be encoded as PNG");
        return std::nullopt;
    }
    const QString path = QDir(*m_folder).filePath(stepFileName(int(m_steps.size()) + 1));
    FilePublisher::Staged staged = FilePublisher::stage(*m_folder, bytes);
    if (staged.outcome != FilePublisher::Outcome::done) {
        m_lastFailure = Saver::causeOf(FilePublisher::lastError());
        return std::nullopt;
    }
    // A file of that name already there is the user's: it stays, and this step fails.
    const FilePublisher::Outcome published = FilePublisher::publish(staged.file, path);
    if (published != FilePublisher::Outcome::done) {
        m_lastFailure = published == FilePublisher::Outcome::exists
                            ? QCoreApplication::translate("StepRecorder", "A file named %1 is in the steps folder already")
                                  .arg(stepFileName(int(m_steps.size()) + 1))
                            : Saver::causeOf(FilePublisher::lastError());
        return std::nullopt;
    }
    m_steps << path;
    changed();
    return path;
}

std::optional<StepRecorder::Recording> StepRecorder::stop()
{
    if (!m_folder) return std::nullopt;
    Recording recording{*m_folder, m_steps, {}};
    m_folder.reset();
    m_steps.clear();
    changed();
    // Only an empty folder goes: anything the user put there meanwhile stays with it.
    if (recording.steps.isEmpty()) recording.folderKept = removeEmptyFolder(recording.folder);
    return recording;
}

bool StepRecorder::exportPPTX(const QStringList& steps, const QString& deck, const QString& title)
{
    return DeckWriter::write(steps, deck, title).isEmpty();
}

void StepRecorder::changed()
{
    if (onChange) onChange();
}

} // namespace glimso
