/*
 * Resamples an image by letting OpenCV work directly on the pixel memory of two Qt images, the
 * converted input and the result. Each early exit and a caught OpenCV exception return the input,
 * so callers must not assume the requested size.
 */
#include "capture/scaling.h"

#include "core/image.h"

#include <opencv2/imgproc.hpp>

namespace glimso::Scaling {

QImage resize(const QImage& input, QSize size)
{
    if (input.isNull() || size == input.size()) return input;
    if (size.width() <= 0 || size.height() <= 0) return input;
    const QImage image = toImageFormat(input);
    QImage result(size, kImageFormat);
    if (result.isNull()) return input;
    try {
        const cv::Mat source(image.height(), image.width(), CV_8UC4,
                             const_cast<uchar*>(image.constBits()), size_t(image.bytesPerLine()));
        // Size and type already match what the resize produces, so OpenCV writes into the result's
        // own memory instead of allocating another buffer.
        cv::Mat target(result.height(), result.width(), CV_8UC4, result.bits(),
                       size_t(result.bytesPerLine()));
        // Premultiplied pixels resample correctly as they are.
        const bool shrinking = size.width() <= image.width() && size.height() <= image.height();
        // Both sides must not grow for area averaging: 200×100 to 100×150 uses cubic.
        cv::resize(source, target, target.size(), 0, 0, shrinking ? cv::INTER_AREA : cv::INTER_CUBIC);
    } catch (const cv::Exception&) {
        return input;
    }
    return result;
}

} // namespace glimso::Scaling
