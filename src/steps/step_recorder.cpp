/*
 * Keeps one recording at a time as a folder on disk plus the list of step paths written into it.
 * The presence of m_folder is the whole active state: start sets it, add and stop return nothing
 * without it, and stop clears it. Whatever alters the folder or the list calls changed() once the
 * members hold their new values, so a listener can read them straight away.
 */
#include "steps/step_recorder.h"

#include "capture/file_publisher.h"
#include "capture/image_encoders.h"
#include "steps/deck_writer.h"

#include <QDir>
#include <QFileInfo>

namespace glimso {

namespace {
// Recordings started within one second: a number after the name keeps them apart.
constexpr int kMaxSameSecondFolders = 100;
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
    // Starting again while recording succeeds but keeps the current folder and steps; both
    // arguments are ignored.
    if (isActive()) return true;
    if (saveFolder.isEmpty() || !QDir().mkpath(saveFolder)) return false;
    const QDir parent(saveFolder);
    const QString name = folderName(now);
    // The first round tries the bare name, the second " (2)"; once 100 names are taken, start
    // gives up.
    for (int n = 1; n <= kMaxSameSecondFolders; ++n) {
        const QString candidate = parent.filePath(n == 1 ? name : name + QStringLiteral(" (%1)").arg(n));
        if (QFileInfo::exists(candidate)) continue;
        // mkdir also fails when the folder exists, so one that appears after the check above is
        // not adopted.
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
    if (!m_folder) return std::nullopt;
    const QByteArray bytes = png.isEmpty() ? ImageEncoders::png(image).value_or(QByteArray()) : png;
    if (bytes.isEmpty()) return std::nullopt;
    // The number follows the count of written steps, so a failure leaves no gap: after two steps,
    // every attempt aims at "Step 03.png" until one succeeds.
    const QString path = QDir(*m_folder).filePath(stepFileName(int(m_steps.size()) + 1));
    FilePublisher::Staged staged = FilePublisher::stage(*m_folder, bytes);
    // A file of that name already there is the user's: it stays, and this step fails.
    if (staged.outcome != FilePublisher::Outcome::done
        || FilePublisher::publish(staged.file, path) != FilePublisher::Outcome::done)
        return std::nullopt;
    m_steps << path;
    changed();
    return path;
}

std::optional<StepRecorder::Recording> StepRecorder::stop()
{
    if (!m_folder) return std::nullopt;
    // Copied first, because the members are cleared and the listener is called before the caller
    // gets the result.
    Recording recording{*m_folder, m_steps};
    m_folder.reset();
    m_steps.clear();
    changed();
    // Only an empty folder goes: anything the user put there meanwhile stays with it.
    if (recording.steps.isEmpty()) QDir().rmdir(recording.folder);
    return recording;
}

bool StepRecorder::exportPPTX(const QStringList& steps, const QString& deck, const QString& title)
{
    // An empty result from the writer counts as success.
    return DeckWriter::write(steps, deck, title).isEmpty();
}

void StepRecorder::changed()
{
    if (onChange) onChange();
}

} // namespace glimso
