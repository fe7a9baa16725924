#pragma once

#include <QImage>
#include <vector>

namespace glimso {

// One Tesseract engine reads one image on one core: a screenful of text is read sooner as
// horizontal bands on several engines at once. The bands are cut only where a run of rows
// holds no text, so no line is split between two engines.
namespace TextBands {

struct Band {
    int top = 0;
    int height = 0;
    friend bool operator==(const Band&, const Band&) = default;
};

// Whether each row of the image holds no text: a text row changes brightness sharply many
// times across, a blank row at most a few times (a panel's edge, a separator).
std::vector<bool> quietRows(const QImage& image);

// The image cut into at most `parts` bands covering it, in order, each cut in the middle
// of a run of at least `minQuietRun` quiet rows as near as such a run lies to an even
// share of the height (within half a share); fewer bands when such runs are missing.
std::vector<Band> bands(const QImage& image, int parts, int minQuietRun = 4);

} // namespace TextBands
} // namespace glimso
