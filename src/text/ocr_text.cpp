/*
 * Arranges recognized lines as text using only their rectangles. The helpers work on pointers into
 * the caller's vector, which must stay unchanged until the text is built. paragraph grows a set of
 * lines from the one under the point and hands it to the same row layout that join uses.
 */
#include "text/ocr_text.h"

#include <algorithm>
#include <cmath>

namespace glimso::OCRText {

namespace {

std::vector<const RecognizedLine*> withText(const std::vector<RecognizedLine>& lines)
{
    std::vector<const RecognizedLine*> kept;
    kept.reserve(lines.size());
    for (const RecognizedLine& line : lines)
        if (!line.text.isEmpty()) kept.push_back(&line);
    return kept;
}

QString joinKept(std::vector<const RecognizedLine*> lines)
{
    // Rows are built by looking only at the latest line, which works only in order of height on
    // the page.
    std::stable_sort(lines.begin(), lines.end(), [](const RecognizedLine* a, const RecognizedLine* b) {
        return a->rect.midY() < b->rect.midY();
    });
    std::vector<std::vector<const RecognizedLine*>> rows;
    for (const RecognizedLine* line : lines) {
        if (!rows.empty()) {
            // Comparing with the row's last line lets a slanted row hold together: with heights of
            // 20 the tolerance is 10, so midY 10, 18 and 26 share a row.
            const RecognizedLine* last = rows.back().back();
            const double tolerance = 0.5 * std::max(last->rect.height(), line->rect.height());
            if (std::abs(last->rect.midY() - line->rect.midY()) < tolerance) {
                rows.back().push_back(line);
                continue;
            }
        }
        rows.push_back({line});
    }
    QString text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto& row = rows[r];
        std::stable_sort(row.begin(), row.end(), [](const RecognizedLine* a, const RecognizedLine* b) {
            return a->rect.minX() < b->rect.minX();
        });
        if (r > 0) text += u'\n';
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) text += QStringLiteral("  ");
            text += row[i]->text;
        }
    }
    return text;
}

} // namespace

QString join(const std::vector<RecognizedLine>& lines) { return joinKept(withText(lines)); }

std::optional<QString> paragraph(Point point, const std::vector<RecognizedLine>& lines)
{
    const std::vector<const RecognizedLine*> kept = withText(lines);
    std::optional<std::size_t> seed;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!kept[i]->rect.contains(point)) continue;
        // Of equally small lines the earlier one stays the seed.
        if (!seed || kept[i]->rect.area() < kept[*seed]->rect.area()) seed = i;
    }
    if (!seed) return std::nullopt;

    std::vector<bool> member(kept.size(), false);
    member[*seed] = true;
    Rect top = kept[*seed]->rect, bottom = top;
    for (bool added = true; added;) {
        added = false;
        // Each pass adds at most one line below and one above; the loop ends when a pass adds
        // neither.
        for (const bool down : {true, false}) {
            const Rect& edge = down ? bottom : top;
            std::optional<std::size_t> best;
            double bestGap = 0;
            for (std::size_t j = 0; j < kept.size(); ++j) {
                if (member[j]) continue;
                const Rect& r = kept[j]->rect;
                if (!(std::min(r.maxX(), edge.maxX()) > std::max(r.minX(), edge.minX()))) continue;
                const double gap = down ? r.minY() - edge.maxY() : edge.minY() - r.maxY();
                const double h = std::max(r.height(), edge.height());
                // Slightly overlapping boxes still count as neighbours, but a line beside the edge
                // on the same row does not. With h 20, gaps of 19 and -9 pass while 20 and -10
                // fail.
                if (!(gap < h && gap > -0.5 * h)) continue;
                if (!best || gap < bestGap) {
                    best = j;
                    bestGap = gap;
                }
            }
            if (!best) continue;
            // A member is not considered again, so the growth must end. The new line alone becomes
            // the edge, and the next overlap test uses its width, not the whole paragraph's.
            member[*best] = true;
            (down ? bottom : top) = kept[*best]->rect;
            added = true;
        }
    }
    std::vector<const RecognizedLine*> members;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (member[i]) members.push_back(kept[i]);
    // Members are still in input order here; joinKept puts them in reading order.
    return joinKept(std::move(members));
}

} // namespace glimso::OCRText
