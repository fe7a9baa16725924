// The outputs of a capture. The pipeline and the encoding run on a worker thread (a HEIC
// takes over a second); the settings are read before and the clipboard written after, on
// the main thread.
#include "capture/capture_session.h"

#include "capture/image_encoders.h"
#include "capture/pipeline.h"
#include "capture/saver.h"
#include "capture/text_reader.h"
#include "core/out_of_memory.h"
#include "diagnostics/app_log.h"
#include "platform/platform.h"
#include "settings/app_settings.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace glimso {

namespace {

// save() packs what the worker needs into a SaveJob, runSave turns it into a SaveDone on a pool
// thread, and a QFutureWatcher brings that back to the session. The handler there looks at the
// results in a fixed order: a refusal, a capture that becomes a step, a failed write, then the
// clipboard and the follow-ups. Each failing branch calls fail and returns, so followUpSave is
// reached only with a file or a copy in hand. The worker functions read the job alone and no
// member of the session.
struct SaveJob {
    QImage image;
    CaptureContext context;
    PipelineSettings pipeline;
    SensitiveBoxes sensitiveBoxes;
    std::optional<QString> app;
    std::optional<Saver::FileJob> file; // into the save folder under the template
    std::optional<QString> exactPath;   // or exactly here
    ImageFormat format = ImageFormat::png;
    double lossyQuality = 0.9;
};

// Two kinds of failure travel here: a non-empty `refused` means there is no image to use, while an
// error inside `written` means the image was processed but its file was not written.
struct SaveDone {
    QImage processed;
    QString refused; // why the pipeline gave nothing to save
    std::optional<Saver::Result<Saver::WrittenFile>> written; // nothing: no file wanted
};

SaveDone runSaveSteps(const SaveJob& job)
{
    SaveDone done;
    done.processed = Pipeline::process(job.image, job.context, job.pipeline, job.sensitiveBoxes, &done.refused);
    if (done.processed.isNull()) {
        // The handler knows a failure only by a non-empty reason, so a null image without one
        // would go on as a success.
        if (done.refused.isEmpty()) done.refused = CaptureSession::tr("Could not process the image.");
        return done;
    }
    // The exact path wins over the folder job; with neither, `written` stays empty and the image
    // lives on only as a copy or a step.
    if (job.exactPath)
        done.written = Saver::writeFileAt(done.processed, *job.exactPath, job.format, job.lossyQuality);
    else if (job.file)
        done.written = Saver::writeFile(done.processed, job.app, *job.file);
    return done;
}

// A capture too large for the memory left fails alone; Glimso goes on.
SaveDone runSave(const SaveJob& job)
{
    SaveDone done;
    if (!finishesWithinMemory([&] { done = runSaveSteps(job); })) {
        done = SaveDone();
        done.refused = CaptureSession::tr("Not enough memory to save the capture.");
        AppLog::info(QStringLiteral("capture"), QStringLiteral("out of memory while processing or saving"));
    }
    return done;
}

} // namespace

void CaptureSession::save(const QImage& image, const std::optional<QString>& app,
                          const CaptureContext& context)
{
    SaveJob job;
    job.image = image;
    job.context = context;
    job.pipeline = PipelineSettings::from(m_settings);
    // The recognizer is looked up only when redaction is on; otherwise the job keeps its default
    // boxes.
    if (job.pipeline.autoRedact)
        job.sensitiveBoxes = TextReader::sensitiveBoxes(TextReader::recognizerOf(m_platform));
    job.app = app;
    job.format = m_settings.format();
    job.lossyQuality = m_settings.lossyQuality();
    if (m_outputPath) {
        job.exactPath = m_outputPath;
        // The path decides the format over the setting, with PNG when it names none; the quality
        // still comes from the settings.
        job.format = ImageEncoders::formatForPath(*m_outputPath).value_or(ImageFormat::png);
    } else if (m_settings.saveToFile()) {
        job.file = Saver::FileJob::fromSettings(m_settings);
    }
    const bool asStep = capturesBecomeSteps();
    // finishAsStep stores the image itself, so a file here would be a second copy. It asks again
    // whether steps are recorded, since that may end while the worker runs.
    if (asStep) job.file.reset();
    const ImageFormat format = job.format;

    auto* watcher = new QFutureWatcher<SaveDone>(this);
    // Connected before setFuture, so that a quick job cannot finish unheard. With `this` as
    // context, the handler is dropped if the session is destroyed first.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, format, asStep, app] {
        const SaveDone done = watcher->result();
        watcher->deleteLater();
        if (!done.refused.isEmpty()) {
            fail(done.refused, false);
            return;
        }
        if (asStep) {
            finishAsStep(done.processed, app);
            return;
        }
        if (done.written && !done.written->ok()) {
            fail(done.written->error().description(), false);
            return;
        }
        std::optional<Saver::WrittenFile> file;
        if (done.written) file = done.written->value();
        // Without a file the copy is the whole capture; with one, the file stands.
        const bool copied = Saver::afterWrite(done.processed, file, m_settings, *m_platform.clipboard);
        if (!copied && !file) {
            fail(Saver::SaveError::clipboard().description(), false);
            return;
        }
        // With copying on, a written file and a copy that did not land, this logs "failed" and the
        // capture still goes on.
        const QString clipboard = !m_settings.copyToClipboard() ? QStringLiteral("false")
                                  : copied                      ? QStringLiteral("true")
                                                                : QStringLiteral("failed");
        AppLog::info(QStringLiteral("capture"),
                     QStringLiteral("done ") + QString::number(done.processed.width()) + u'x'
                         + QString::number(done.processed.height()) + QStringLiteral(" px, ")
                         + (file ? QStringLiteral("file") : QStringLiteral("no file")) + u' ' + rawValue(format)
                         + QStringLiteral(", clipboard ") + clipboard);
        followUpSave(done.processed, file ? std::optional<QString>(file->path) : std::nullopt,
                     file ? file->png : QByteArray(), copied);
    });
    watcher->setFuture(QtConcurrent::run(runSave, std::move(job)));
}

} // namespace glimso
