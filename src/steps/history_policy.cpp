/*
 * Names history files by their capture time, recognises and orders them, and sizes their menu
 * thumbnails, all without touching the disk.
 */
#include "steps/history_policy.h"

#include <algorithm>

namespace glimso::HistoryPolicy {

QString fileName(const QDateTime& when)
{
    return QStringLiteral("capture-%1.png").arg(when.toMSecsSinceEpoch());
}

bool isEntryName(const QString& name)
{
    return !name.startsWith(u'.') && name.endsWith(QLatin1String(".png"), Qt::CaseSensitive)
        && name.size() > 4;
}

QList<DatedFile> sorted(QList<DatedFile> files)
{
    std::stable_sort(files.begin(), files.end(), [](const DatedFile& a, const DatedFile& b) {
        // Two undated files compare as equal, which keeps the ordering consistent as
        // std::stable_sort requires.
        if (!b.date) return bool(a.date);
        return a.date && *a.date > *b.date;
    });
    return files;
}

QSizeF thumbnailSize(QSizeF imageSize)
{
    constexpr double height = 36, minWidth = 20, maxWidth = 120;
    // Heights up to 1 skip the division, so zero is harmless; 1920 × 1080 gives 64, 3000 × 500
    // gives 216, clamped to 120.
    const double width = imageSize.height() <= 1 ? imageSize.width() * height
                                                 : imageSize.width() * height / imageSize.height();
    return {std::clamp(width, minWidth, maxWidth), height};
}

} // namespace glimso::HistoryPolicy
