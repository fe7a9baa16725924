#include "scroll/row_signature.h"

#include "core/image.h"

#include <opencv2/imgproc.hpp>

namespace glimso {

RowSignature RowSignature::of(const QImage& frame)
{
    RowSignature signature;
    if (frame.isNull() || frame.width() <= 0 || frame.height() <= 0) return signature;
    const QImage pixels = toImageFormat(frame);
    // ARGB32 in memory is B, G, R, A on every machine Glimso runs on (little-endian).
    const cv::Mat source(pixels.height(), pixels.width(), CV_8UC4, const_cast<uchar*>(pixels.constBits()),
                         std::size_t(pixels.bytesPerLine()));
    cv::Mat narrow;
    // Only the width shrinks; INTER_AREA averages each column band, which keeps a thin line
    // of text visible where a sampling filter could step over it.
    cv::resize(source, narrow, cv::Size(kSamplesPerRow, pixels.height()), 0, 0, cv::INTER_AREA);
    signature.height = pixels.height();
    signature.bytes.resize(std::size_t(signature.height) * kSamplesPerRow);
    cv::Mat grey(signature.height, kSamplesPerRow, CV_8UC1, signature.bytes.data());
    cv::cvtColor(narrow, grey, cv::COLOR_BGRA2GRAY);
    return signature;
}

} // namespace glimso
