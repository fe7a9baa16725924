#include "platform/desktop/wl_copy_clipboard.h"

#include "diagnostics/app_log.h"

#include <QBuffer>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>

namespace glimso {

namespace {

constexpr int kStartMs = 3000;
constexpr int kFinishMs = 10000;

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(1); // the clipboard is read at once; speed matters more than size
    if (!writer.write(image)) return {};
    return bytes;
}

const QString kPng = QStringLiteral("image/png");

} // namespace

WlCopyClipboard::WlCopyClipboard(QProcessEnvironment environment) : m_environment(std::move(environment)) {}

// Hands `data` to wl-copy as `type`; true once the compositor has taken the offer (wl-copy
// exits 0 after setting the selection, its server staying in the background).
bool WlCopyClipboard::offer(const QByteArray& data, const QString& type) const
{
    // QProcess would search our own PATH; an empty list would make findExecutable do so too.
    const QStringList searchPath = m_environment.value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts);
    const QString program =
        searchPath.isEmpty() ? QString() : QStandardPaths::findExecutable(QStringLiteral("wl-copy"), searchPath);
    if (program.isEmpty()) {
        AppLog::info(QStringLiteral("clipboard"), QStringLiteral("wl-copy is not on the PATH"));
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments({QStringLiteral("--type"), type});
    process.setProcessEnvironment(m_environment);
    // The server wl-copy leaves behind must not hold our pipes open.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(kStartMs)) {
        AppLog::info(QStringLiteral("clipboard"), QStringLiteral("wl-copy did not start: ") + process.errorString());
        return false;
    }
    process.write(data);
    process.closeWriteChannel();
    if (!process.waitForFinished(kFinishMs)) {
        process.kill();
        process.waitForFinished(kStartMs);
        AppLog::info(QStringLiteral("clipboard"), QStringLiteral("wl-copy did not finish"));
        return false;
    }
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        AppLog::info(QStringLiteral("clipboard"),
                     QStringLiteral("wl-copy failed with status %1").arg(process.exitCode()));
    return ok;
}

bool WlCopyClipboard::setImage(const QImage& image)
{
    const QByteArray png = pngOf(image);
    return !png.isEmpty() && offer(png, kPng);
}

bool WlCopyClipboard::setPngImage(const QByteArray& png, const QImage& image)
{
    return png.isEmpty() ? setImage(image) : offer(png, kPng);
}

bool WlCopyClipboard::setImageFile(const QByteArray& png, const QImage& image, const QString& path)
{
    (void)path; // one kind of data per write: the picture serves more applications
    return setPngImage(png, image);
}

bool WlCopyClipboard::setText(const QString& text)
{
    return offer(text.toUtf8(), QStringLiteral("text/plain;charset=utf-8"));
}

} // namespace glimso
