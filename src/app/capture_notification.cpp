/*
 * Builds the notification for a finished capture out of its notice and the capabilities the server
 * reports. The notice's kind picks the summary and body; escaping, thumbnail and actions then
 * depend on the capabilities and on what the notice holds. No state is kept between calls.
 */
#include "app/capture_notification.h"

#include <QFileInfo>

#include <algorithm>

namespace glimso {

std::optional<QString> CaptureNotification::actionFile(const CaptureNotice& notice)
{
    // Recognized text has no file to open or edit, so a text notice gets no actions even if one of
    // its paths is set.
    if (notice.kind == CaptureNotice::Kind::text) return std::nullopt;
    return notice.file ? notice.file : notice.copy;
}

QString CaptureNotification::firstLine(const QString& text)
{
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QString trimmed = line.trimmed().toString();
        if (trimmed.isEmpty()) continue;
        if (trimmed.size() <= kTextLength) return trimmed;
        // The cut may end on a space, hence the second trim. A line of 200 characters gives at
        // most 120 plus the ellipsis; one of exactly 120 is returned whole.
        return trimmed.left(kTextLength).trimmed() + QChar(0x2026);
    }
    return {};
}

NotificationService::Notification CaptureNotification::content(const CaptureNotice& notice,
                                                               const QStringList& capabilities)
{
    NotificationService::Notification n;
    QString body;
    switch (notice.kind) {
    case CaptureNotice::Kind::text:
        n.summary = tr("Text copied to the clipboard");
        body = firstLine(notice.text);
        break;
    case CaptureNotice::Kind::step:
        n.summary = tr("Step recorded");
        body = notice.file ? QFileInfo(*notice.file).fileName() : QString();
        break;
    case CaptureNotice::Kind::image:
        if (notice.file) {
            n.summary = notice.copied ? tr("Capture saved and copied") : tr("Capture saved");
            body = QFileInfo(*notice.file).fileName();
        } else {
            n.summary = tr("Capture copied to the clipboard");
            body = tr("%1 × %2 pixels").arg(notice.image.width()).arg(notice.image.height());
        }
        break;
    }
    // A server that reads markup would take a "<" or "&" in a file name or text for it.
    n.body = capabilities.contains(QStringLiteral("body-markup")) ? body.toHtmlEscaped() : body;
    if (!notice.image.isNull()) {
        const QSize size = notice.image.size();
        // A big capture is halved quickly first: a smooth scaling of all of it would cost
        // the main thread tens of milliseconds.
        QImage image = notice.image;
        if (std::max(size.width(), size.height()) > 4 * kThumbnailSide)
            image = image.scaled(4 * kThumbnailSide, 4 * kThumbnailSide, Qt::KeepAspectRatio, Qt::FastTransformation);
        // The test uses the original size, so this step also follows the fast one: 3840 × 2160
        // becomes 1024 × 576, then 256 × 144. A 1000 × 500 capture comes here directly and gives
        // 256 × 128; one of 200 × 100 is never enlarged.
        if (std::max(size.width(), size.height()) > kThumbnailSide)
            image = image.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        n.image = image;
    }
    if (capabilities.contains(QStringLiteral("actions")) && actionFile(notice)) {
        n.actions = {{QStringLiteral("default"), tr("Edit")},
                     {QStringLiteral("open"), tr("Open")},
                     {QStringLiteral("edit"), tr("Edit")},
                     {QStringLiteral("show"), tr("Show in Folder")}};
    }
    return n;
}

} // namespace glimso
