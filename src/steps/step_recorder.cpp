/*
 * Keeps one recording at a time as a folder, a list of step files and the next number to try.
 * start() makes the folder, each add() stages the PNG bytes there and publishes them under the
 * first free step name, and stop() hands back the folder and list and returns to idle. The state
 * is updated before onChange runs, so the callback sees the new one. Exporting a deck needs no
 * recording, only the step paths.
 */
#include "steps/step_recorder.h"

#include "core/file_publisher.h"
#include "capture/image_encoders.h"
#include "capture/saver.h"
#include "diagnostics/app_log.h"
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
    // exists() follows links, so a dangling link counts as missing there; the second test sends it
    // on to the next answer instead.
    if (!info.exists() && !info.isSymLink()) return QStringLiteral("is no longer there");
    if (info.isSymLink() || !info.isDir()) return QStringLiteral("has something else in its place, which was kept");
    if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return QStringLiteral("holds files that are not steps and was kept");
    // rmdir only removes an empty directory, so a file that arrives after the check above makes it
    // fail and is not lost.
    if (::rmdir(QFile::encodeName(folder).constData()) != 0)
        return QStringLiteral("could not be removed: ") + QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

// Step names taken by files of someone else's are passed over, this many at most.
constexpr int kMaxTakenStepNames = 1000;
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
    // The path must not end in a slash, or fileName() is empty and the deck is called just
    // ".pptx".
    const QFileInfo info(folder);
    return QDir(folder).filePath(info.fileName() + QStringLiteral(".pptx"));
}

bool StepRecorder::start(const QString& saveFolder, const QDateTime& now)
{
    // A start during a recording reports success and leaves its folder, steps and numbering alone.
    if (isActive()) return true;
    if (saveFolder.isEmpty() || !QDir().mkpath(saveFolder)) return false;
    const QDir parent(saveFolder);
    const QString name = folderName(now);
    for (int n = 1; n <= kMaxSameSecondFolders; ++n) {
        // The first try is the plain name, then " (2)" up to " (100)"; when all are taken the
        // start fails.
        const QString candidate = parent.filePath(n == 1 ? name : name + QStringLiteral(" (%1)").arg(n));
        if (QFileInfo::exists(candidate)) continue;
        if (!parent.mkdir(QFileInfo(candidate).fileName())) return false;
        m_folder = QFileInfo(candidate).absoluteFilePath();
        m_steps.clear();
        m_nextNumber = 1;
        changed();
        return true;
    }
    return false;
}

std::optional<QString> StepRecorder::add(const QImage& image, const QByteArray& png)
{
    // Cleared even when idle, so no path together with an empty lastFailure() means that nothing
    // was being recorded.
    m_lastFailure.clear();
    if (!m_folder) return std::nullopt;
    const QByteArray bytes = png.isEmpty() ? ImageEncoders::png(image).value_or(QByteArray()) : png;
    if (bytes.isEmpty()) {
        m_lastFailure = QCoreApplication::translate("StepRecorder", "The image could not be encoded as PNG");
        return std::nullopt;
    }
    // Staged once, before a name is chosen: the loop offers the same staged file under one name
    // after another.
    FilePublisher::Staged staged = FilePublisher::stage(*m_folder, bytes);
    if (staged.outcome != FilePublisher::Outcome::done) {
        m_lastFailure = Saver::causeOf(FilePublisher::lastError());
        return std::nullopt;
    }
    // A file that already has the step's name is the user's: it stays, and the step takes
    // the next free number instead, so the recording goes on.
    for (int number = m_nextNumber; number < m_nextNumber + kMaxTakenStepNames; ++number) {
        const QString path = QDir(*m_folder).filePath(stepFileName(number));
        const FilePublisher::Outcome outcome = FilePublisher::publish(staged.file, path);
        if (outcome == FilePublisher::Outcome::exists) continue;
        // m_nextNumber is not advanced on a failure, so the next add tries this number again.
        if (outcome != FilePublisher::Outcome::done) {
            m_lastFailure = Saver::causeOf(FilePublisher::lastError());
            return std::nullopt;
        }
        if (number != m_nextNumber)
            AppLog::info(QStringLiteral("capture"),
                         QStringLiteral("step %1 is taken by another file; the step is number %2")
                             .arg(m_nextNumber)
                             .arg(number));
        // With 3 due and "Step 03.png" and "Step 04.png" taken, the step becomes 5 and the next
        // add begins at 6.
        m_nextNumber = number + 1;
        m_steps << path;
        changed();
        return path;
    }
    m_lastFailure = QCoreApplication::translate("StepRecorder", "A file named %1 is in the steps folder already")
                        .arg(stepFileName(m_nextNumber + kMaxTakenStepNames - 1));
    return std::nullopt;
}

std::optional<StepRecorder::Recording> StepRecorder::stop()
{
    if (!m_folder) return std::nullopt;
    // Copied out before the reset, so the result stays intact even if onChange starts another
    // recording.
    Recording recording{*m_folder, m_steps, {}};
    m_folder.reset();
    m_steps.clear();
    m_nextNumber = 1;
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
