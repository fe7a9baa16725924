#include "selection/detector.h"

#include "selection/visual_rects.h"

// Kept apart so that programs which never analyse images do not link the analysis.
namespace glimso {

std::vector<Rect> Detector::visualRects(const QImage& image, Size pointSize)
{
    return detectVisualRects(image, pointSize);
}

} // namespace glimso
