/*
 * Orders the overlay's candidates by area, folds near-duplicates together and chooses which one is
 * picked at first. defaultPick relies on the order that sortAndMerge leaves, largest first: it
 * takes the last entry as the smallest and the first as the full screen. Everything works on its
 * arguments alone and keeps no state.
 */
#include "selection/overlay_candidates.h"

#include <algorithm>
#include <cmath>

namespace glimso::OverlayCandidates {

namespace {

// A NaN area sorts last instead of breaking the ordering.
double sortArea(const Rect& r)
{
    const double a = r.width() * r.height();
    return std::isnan(a) ? -1 : a;
}

// A difference of exactly 6 keeps two rectangles apart, and so does a NaN edge.
bool edgesCloserThan6(const Rect& a, const Rect& b)
{
    return std::abs(a.minX() - b.minX()) < 6 && std::abs(a.minY() - b.minY()) < 6
        && std::abs(a.maxX() - b.maxX()) < 6 && std::abs(a.maxY() - b.maxY()) < 6;
}

// The hovered window's candidate, or the accessibility element of a window: what the
// label "Window…" stands for, whatever language the label is in.
bool isWindowLike(const Candidate& c)
{
    return c.source == QLatin1String("window") || c.role == QLatin1String("AXWindow");
}

} // namespace

Merged sortAndMerge(std::vector<Candidate> list)
{
    // Stability matters for equal areas: the candidate that came first in the input is kept and
    // later duplicates merge into it.
    std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
        return sortArea(a.rect) > sortArea(b.rect);
    });
    Merged out;
    out.kept.reserve(list.size());
    for (Candidate& c : list) {
        // Compared with kept candidates only, so closeness does not chain. Of three equal squares
        // starting at x = 0, 5 and 10, the second merges into the first, but the third is 10 away
        // from it and stays.
        auto k = std::find_if(out.kept.begin(), out.kept.end(), [&](const Candidate& kept) {
            return edgesCloserThan6(kept.rect, c.rect);
        });
        if (k == out.kept.end()) {
            out.kept.push_back(std::move(c));
            continue;
        }
        // The kept candidate retains its own rectangle and label; a duplicate that is not
        // frozen-only changes nothing in it.
        if (c.frozenOnly) {
            k->frozenOnly = true;
            k->preferred = k->preferred || c.preferred;
        }
        out.merges << c.source + QLatin1Char(' ') + c.role.value_or(c.label)
                          + QLatin1String(" into #") + QString::number(k - out.kept.begin());
    }
    return out;
}

DefaultPick defaultPick(const std::vector<Candidate>& candidates, bool deepest)
{
    const int count = int(candidates.size());
    if (deepest && count > 0) return {count - 1, QStringLiteral("Alt held: smallest candidate")};
    for (int i = count - 1; i >= 0; --i)
        if (candidates[i].preferred)
            return {i, QStringLiteral(
                           "smallest preferred (popup-like role, menu or large detected area)")};
    // Runs forwards, so the largest window-like candidate wins.
    for (int i = 0; i < count; ++i)
        if (isWindowLike(candidates[i]))
            return {i, QStringLiteral("no preferred candidate: hovered window")};
    // Index 0 is also the answer for an empty list, so a caller must check that the list has an
    // entry before using it.
    return {0, QStringLiteral("no window under the cursor: full screen")};
}

bool visionPreferred(const Rect& rect, const Rect& clip)
{
    const double area = rect.area();
    const double window = clip.area();
    // For a clip of 1000 × 800 the area must lie strictly between 96 000 and 640 000. A clip
    // without area drops the upper bound, and any positive area passes.
    return area > 0.12 * window && (window <= 0 || area < 0.8 * window);
}

} // namespace glimso::OverlayCandidates
