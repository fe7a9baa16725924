#include "core/blur.h"

#include "core/image.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace glimso::Blur {

namespace {

// Widths of three box filters whose sequence approximates a Gaussian of the given
// standard deviation (the classic repeated-box construction).
std::array<int, 3> boxWidths(double sigma)
{
    constexpr int n = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    lower = std::max(lower, 1);
    const int upper = lower + 2;
    const double m = (12.0 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n)
        / (-4.0 * lower - 4.0);
    const int lowerCount = int(std::lround(m));
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i) widths[i] = i < lowerCount ? lower : upper;
    return widths;
}

void boxPasses(cv::Mat& mat, double sigma, int border)
{
    for (int width : boxWidths(sigma))
        if (width > 1) cv::blur(mat, mat, cv::Size(width, width), cv::Point(-1, -1), border);
}

bool usable(const QImage& image, double sigma)
{
    return !image.isNull() && std::isfinite(sigma);
}

// A large blur is smooth, so it is computed at a reduced size and scaled back: the
// factor keeps at least 4 pixels of sigma at the reduced size.
int reductionFor(double sigma) { return std::clamp(int(sigma / 4), 1, 4); }

// Blurs `source` into `target` (same size; may be the same matrix). At a reduction f
// the area reduction and the bilinear scaling back add a variance of about
// f²/12 + f²/6, which the reduced sigma leaves room for.
void blurMat(const cv::Mat& source, cv::Mat& target, double sigma, int border)
{
    const int f = reductionFor(sigma);
    if (f == 1 || source.cols < 2 * f || source.rows < 2 * f) {
        if (source.data != target.data) source.copyTo(target);
        boxPasses(target, sigma, border);
        return;
    }
    cv::Mat small;
    cv::resize(source, small, cv::Size((source.cols + f - 1) / f, (source.rows + f - 1) / f), 0, 0,
               cv::INTER_AREA);
    boxPasses(small, std::sqrt(std::max(sigma * sigma - f * f / 4.0, 0.0)) / f, border);
    cv::resize(small, target, source.size(), 0, 0, cv::INTER_LINEAR);
}

} // namespace

QImage gaussian(const QImage& input, double sigma)
{
    if (!usable(input, sigma)) return {};
    const QImage image = toImageFormat(input);
    if (sigma <= 0) return image.copy();
    QImage result(image.size(), kImageFormat);
    if (result.isNull()) return {};
    try {
        const cv::Mat source(image.height(), image.width(), CV_8UC4,
                             const_cast<uchar*>(image.constBits()), size_t(image.bytesPerLine()));
        cv::Mat target(result.height(), result.width(), CV_8UC4, result.bits(),
                       size_t(result.bytesPerLine()));
        blurMat(source, target, sigma, cv::BORDER_REPLICATE);
    } catch (const cv::Exception&) {
        return {};
    }
    return result;
}

QImage gaussianAlpha(const QImage& input, double sigma)
{
    if (!usable(input, sigma)) return {};
    const QImage image = toImageFormat(input);
    QImage alpha(image.width(), image.height(), QImage::Format_Alpha8);
    if (alpha.isNull()) return {};
    try {
        const cv::Mat source(image.height(), image.width(), CV_8UC4,
                             const_cast<uchar*>(image.constBits()), size_t(image.bytesPerLine()));
        cv::Mat out(alpha.height(), alpha.width(), CV_8UC1, alpha.bits(),
                    size_t(alpha.bytesPerLine()));
        // ARGB32 is stored B, G, R, A in memory on little-endian machines.
        cv::extractChannel(source, out, Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0);
        if (sigma > 0) blurMat(out, out, sigma, cv::BORDER_CONSTANT);
    } catch (const cv::Exception&) {
        return {};
    }
    return alpha;
}

} // namespace glimso::Blur
