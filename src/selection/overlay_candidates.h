#pragma once

#include "core/geometry.h"
#include "selection/candidate.h"

#include <QString>
#include <QStringList>
#include <vector>

// The pure steps of the overlay's candidate list: ordering, merging near-duplicates and
// choosing the default pick.
namespace glimso::OverlayCandidates {

struct Merged {
    std::vector<Candidate> kept; // largest first
    QStringList merges;          // "ax AXWindow into #1", one per dropped candidate
};

// Sorts by area, largest first (stable), then drops every candidate whose four edges are
// each less than 6 points from an earlier kept one. A dropped frozen-only candidate makes
// the one it merged into frozen-only, and preferred when either was.
Merged sortAndMerge(std::vector<Candidate> list);

struct DefaultPick {
    int index = 0;
    QString reason; // for the log
};

// The smallest preferred candidate, else the hovered window, else the full screen; with
// `deepest` (Alt held) the smallest candidate.
DefaultPick defaultPick(const std::vector<Candidate>& candidates, bool deepest);

// Whether an image-analysis rectangle is large enough to be the default pick but not
// merely the window again.
bool visionPreferred(const Rect& rect, const Rect& clip);

} // namespace glimso::OverlayCandidates
