#include "selection/visual_rects.h"

#include "core/image.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

// Finding panels by image analysis: an OpenCV pass over the frozen display image that
// finds four-cornered, nearly axis-aligned shapes (panels, cards, boxes, fields).
//
// Pipeline:
// 1. Grey: BGRA (Qt's ARGB32 on a little-endian machine) to one luminance channel.
// 2. Work size: the grey image is shrunk by an integer factor f = max(1, shorter side / 540)
//    with area averaging, so that the working image's shorter side is 540 … 1079 pixels
//    (f = 2 at 1920 × 1080, f = 4 at 3840 × 2160). A one-pixel border line survives as a
//    line of 1/f of its contrast.
// 3. Edge maps: the 3 × 3 morphological gradient (dilation − erosion), kept where it is at
//    least 10 grey levels (every visible step), and a second map where it is at least 40
//    (strong steps only, so that a window or card whose inside is split by faint steps, a
//    title bar or a side bar, is found whole too); steps 4 … 7 run on each map in turn.
//    A step between two regions becomes a band two pixels wide (one on each side); a
//    one-pixel line becomes a band three wide. The image's outermost pixel ring is marked as
//    edge too, so that panels touching the screen's border (side bars, the top bar, docks)
//    enclose a region as well.
// 4. Contours of an edge map in two levels (components and their holes). A hole contour
//    runs along the inner side of the band and so traces the enclosed region itself; an
//    outer contour traces a component from outside (useful where content touches a card's
//    inside so that its hole is ragged). Holes are considered first.
// 5. Shape: a contour's axis-aligned box must have both sides at least 0.04 of the working
//    image's shorter side and an aspect ratio (short / long) of at least 0.05. Its polygon
//    (Douglas–Peucker, tolerance 2 % of the perimeter, at least 1.5 pixels) must be a convex
//    quadrilateral whose four sides are within 12 degrees of horizontal or
//    vertical, alternating, and whose four corners are within 12 degrees of a right angle. A
//    rounded rectangle, whose polygon keeps a few more corners, passes instead when its polygon
//    has 5 … 8 corners and the contour fills at least 95 % of its box.
// 6. Confidence (documented rule, like the request's minimum confidence 0.5): the share of the
//    box's perimeter pixels that have an edge pixel within one pixel across the side. Shapes
//    below 0.5 are dropped: the box must really be drawn on the screen, at least half of it.
// 7. Near-duplicates (the two sides of one band, the same box in both maps): a box whose four
//    edges are all within 3 working pixels of a box already kept is dropped; so is a box that is
//    the whole image within that tolerance (the screen itself is a candidate already).
// 8. Boxes are mapped back to image pixels (× f) and then to display-local top-left points
//    (÷ image width / point width, ÷ image height / point height), made integral.
//
// Any OpenCV error or allocation failure gives an empty list; so do a null image and a
// non-positive or non-finite point size.
namespace glimso {

namespace {

// Grey levels of the 3 × 3 gradient: every visible step, then only strong ones (so that a
// window or card split by faint inner steps is found whole as well).
constexpr int kEdgeLevels[] = {10, 40};
constexpr double kQuadTolerance = 12.0;   // degrees
constexpr double kMinimumSize = 0.04;     // of the shorter side, for both sides of a box
constexpr double kMinimumAspect = 0.05;   // short side / long side
constexpr double kMinimumConfidence = 0.5;
constexpr int kDuplicatePixels = 3;       // working pixels
constexpr int kWorkSide = 540;            // the working image's shorter side is 540 … 1079

// The angle of the vector in degrees away from the nearest axis (0 … 45) and whether that
// axis is the horizontal one.
std::pair<double, bool> axisDeviation(cv::Point2d v)
{
    const double deg = std::atan2(std::abs(v.y), std::abs(v.x)) * 180.0 / CV_PI; // 0 … 90
    return deg <= 45 ? std::pair{deg, true} : std::pair{90 - deg, false};
}

// A convex quadrilateral with sides near the axes and corners near right angles.
bool isAxisAlignedQuad(const std::vector<cv::Point>& poly)
{
    if (poly.size() != 4 || !cv::isContourConvex(poly)) return false;
    bool previousHorizontal = false;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2d a = poly[i];
        const cv::Point2d b = poly[(i + 1) % 4];
        const cv::Point2d c = poly[(i + 2) % 4];
        const auto [deviation, horizontal] = axisDeviation(b - a);
        if (deviation > kQuadTolerance) return false;
        if (i > 0 && horizontal == previousHorizontal) return false;
        previousHorizontal = horizontal;
        const cv::Point2d u = a - b, v = c - b;
        const double nu = std::hypot(u.x, u.y), nv = std::hypot(v.x, v.y);
        if (nu == 0 || nv == 0) return false;
        const double cosine = std::clamp((u.x * v.x + u.y * v.y) / (nu * nv), -1.0, 1.0);
        const double corner = std::acos(cosine) * 180.0 / CV_PI;
        if (std::abs(corner - 90) > kQuadTolerance) return false;
    }
    return true;
}

// The share of the box's perimeter pixels with an edge pixel within one pixel across the side.
double perimeterOnEdges(const cv::Mat& edges, const cv::Rect& box)
{
    const int W = edges.cols, H = edges.rows;
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < W && y < H && edges.ptr<uchar>(y)[x] != 0;
    };
    const int x0 = box.x, x1 = box.x + box.width - 1;
    const int y0 = box.y, y1 = box.y + box.height - 1;
    long hit = 0, total = 0;
    for (int x = x0; x <= x1; ++x) {
        hit += at(x, y0 - 1) || at(x, y0) || at(x, y0 + 1);
        hit += at(x, y1 - 1) || at(x, y1) || at(x, y1 + 1);
        total += 2;
    }
    for (int y = y0; y <= y1; ++y) {
        hit += at(x0 - 1, y) || at(x0, y) || at(x0 + 1, y);
        hit += at(x1 - 1, y) || at(x1, y) || at(x1 + 1, y);
        total += 2;
    }
    return total > 0 ? static_cast<double>(hit) / total : 0;
}

bool nearlySame(const cv::Rect& a, const cv::Rect& b)
{
    return std::abs(a.x - b.x) <= kDuplicatePixels && std::abs(a.y - b.y) <= kDuplicatePixels
        && std::abs(a.br().x - b.br().x) <= kDuplicatePixels
        && std::abs(a.br().y - b.br().y) <= kDuplicatePixels;
}

// Adds to `kept` the boxes found in one edge map.
void collectBoxes(const cv::Mat& edges, std::vector<cv::Rect>& kept)
{
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(edges.clone(), contours, hierarchy, cv::RETR_CCOMP,
                     cv::CHAIN_APPROX_SIMPLE);

    const int shorter = std::min(edges.cols, edges.rows);
    const double minSide = kMinimumSize * shorter;
    const cv::Rect whole(0, 0, edges.cols, edges.rows);

    // Holes first: they trace the enclosed regions exactly.
    std::vector<std::size_t> order;
    order.reserve(contours.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < contours.size(); ++i) {
            const bool hole = hierarchy[i][3] >= 0;
            if (hole == (pass == 0)) order.push_back(i);
        }
    }

    std::vector<cv::Point> poly;
    for (std::size_t i : order) {
        const std::vector<cv::Point>& contour = contours[i];
        const cv::Rect box = cv::boundingRect(contour);
        if (box.width < minSide || box.height < minSide) continue;
        const double aspect = static_cast<double>(std::min(box.width, box.height))
            / std::max(box.width, box.height);
        if (aspect < kMinimumAspect) continue;
        if (nearlySame(box, whole)) continue;
        bool duplicate = false;
        for (const cv::Rect& k : kept) {
            if (nearlySame(box, k)) { duplicate = true; break; }
        }
        if (duplicate) continue;

        const double perimeter = cv::arcLength(contour, true);
        cv::approxPolyDP(contour, poly, std::max(1.5, 0.02 * perimeter), true);
        bool shaped = isAxisAlignedQuad(poly);
        if (!shaped && poly.size() >= 5 && poly.size() <= 8) {
            // A rounded rectangle: (pixel-boundary) area against the box's area.
            const double area = cv::contourArea(contour) + perimeter / 2 + 1;
            shaped = area >= 0.95 * box.area();
        }
        if (!shaped) continue;
        if (perimeterOnEdges(edges, box) < kMinimumConfidence) continue;
        kept.push_back(box);
    }
}

// The pixel boxes in the working image.
std::vector<cv::Rect> detectBoxes(const cv::Mat& work)
{
    cv::Mat gradient;
    cv::morphologyEx(work, gradient, cv::MORPH_GRADIENT,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    std::vector<cv::Rect> kept;
    cv::Mat edges;
    for (int level : kEdgeLevels) {
        cv::threshold(gradient, edges, level - 1, 255, cv::THRESH_BINARY);
        cv::rectangle(edges, cv::Rect(0, 0, edges.cols, edges.rows), cv::Scalar(255), 1);
        collectBoxes(edges, kept);
    }
    return kept;
}

} // namespace

std::vector<Rect> detectVisualRects(const QImage& image, Size pointSize)
{
    try {
        if (image.isNull() || image.width() < 1 || image.height() < 1) return {};
        if (!(pointSize.width > 0) || !(pointSize.height > 0) || !std::isfinite(pointSize.width)
            || !std::isfinite(pointSize.height))
            return {};

        cv::Mat grey;
        if (image.format() == QImage::Format_Grayscale8) {
            grey = cv::Mat(image.height(), image.width(), CV_8UC1,
                           const_cast<uchar*>(image.constBits()),
                           static_cast<std::size_t>(image.bytesPerLine()));
        } else {
            const QImage bgra = toImageFormat(image);
            if (bgra.isNull()) return {};
            const cv::Mat src(bgra.height(), bgra.width(), CV_8UC4,
                              const_cast<uchar*>(bgra.constBits()),
                              static_cast<std::size_t>(bgra.bytesPerLine()));
            cv::cvtColor(src, grey, cv::COLOR_BGRA2GRAY);
        }

        const int factor = std::max(1, std::min(grey.cols, grey.rows) / kWorkSide);
        cv::Mat work;
        if (factor > 1) {
            cv::resize(grey, work, cv::Size(grey.cols / factor, grey.rows / factor), 0, 0,
                       cv::INTER_AREA);
        } else {
            work = grey;
        }
        if (work.cols < 3 || work.rows < 3) return {};

        const std::vector<cv::Rect> boxes = detectBoxes(work);

        const double sx = image.width() / pointSize.width;
        const double sy = image.height() / pointSize.height;
        std::vector<Rect> out;
        out.reserve(boxes.size());
        for (const cv::Rect& b : boxes) {
            const double px = static_cast<double>(b.x) * factor;
            const double py = static_cast<double>(b.y) * factor;
            const double pw = static_cast<double>(b.width) * factor;
            const double ph = static_cast<double>(b.height) * factor;
            out.push_back(Rect(px / sx, py / sy, pw / sx, ph / sy).integral());
        }
        std::sort(out.begin(), out.end(), [](const Rect& a, const Rect& b) {
            if (a.minY() != b.minY()) return a.minY() < b.minY();
            if (a.minX() != b.minX()) return a.minX() < b.minX();
            if (a.width() != b.width()) return a.width() > b.width();
            return a.height() > b.height();
        });
        return out;
    } catch (const cv::Exception&) {
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace glimso
