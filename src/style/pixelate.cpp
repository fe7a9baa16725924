#include "style/pixelation.h"

#include "core/image.h"
#include "style/annotation_renderer.h"

#include <opencv2/imgproc.hpp>
#include <algorithm>
#include <cmath>

namespace glimso {

namespace Pixelation {

int cellSize(double block, QSize imageSize)
{
    if (std::isnan(block) || imageSize.isEmpty()) return 0;
    const double larger = std::max(imageSize.width(), imageSize.height());
    return int(std::clamp(std::round(block), 1.0, larger));
}

bool fillCells(const QImage& source, QImage& target, int cell, const QRect& area)
{
    if (cell < 1 || source.isNull() || source.format() != kImageFormat || target.size() != source.size()
        || target.format() != kImageFormat)
        return false;
    const QRect wanted = area.intersected(source.rect());
    if (wanted.isEmpty()) return true;
    const int w = source.width(), h = source.height(), k = cell;

    // Snapped outwards to the grid; whole cells, then the partial cell at the right and
    // bottom edges. Each block of cells is averaged (area resampling) and spread back
    // (nearest neighbour), so partial cells average only real pixels.
    const int x0 = wanted.left() / k * k, y0 = wanted.top() / k * k;
    const int x1 = std::min((wanted.right() / k + 1) * k, w), y1 = std::min((wanted.bottom() / k + 1) * k, h);
    const int xWhole = std::max(x0, std::min(x1, w / k * k)), yWhole = std::max(y0, std::min(y1, h / k * k));
    const int xs[] = {x0, xWhole, x1}, ys[] = {y0, yWhole, y1};
    try {
        const cv::Mat src(h, w, CV_8UC4, const_cast<uchar*>(source.constBits()), size_t(source.bytesPerLine()));
        cv::Mat dst(h, w, CV_8UC4, target.bits(), size_t(target.bytesPerLine()));
        cv::Mat cells;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                const cv::Rect pixels(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
                if (pixels.empty()) continue;
                const cv::Size count((pixels.width + k - 1) / k, (pixels.height + k - 1) / k);
                cv::resize(src(pixels), cells, count, 0, 0, cv::INTER_AREA);
                cv::Mat out = dst(pixels);
                cv::resize(cells, out, pixels.size(), 0, 0, cv::INTER_NEAREST_EXACT);
            }
    } catch (const cv::Exception&) {
        return false;
    }
    return true;
}

} // namespace Pixelation

QImage AnnotationRenderer::pixelate(const QImage& image, double block)
{
    const QImage source = toImageFormat(image);
    const int cell = Pixelation::cellSize(block, source.size());
    if (cell < 1) return {};
    // Every pixel is written, so the canvas needs no clearing first.
    QImage output(source.size(), kImageFormat);
    if (output.isNull() || !Pixelation::fillCells(source, output, cell, output.rect())) return {};
    return output;
}

} // namespace glimso
