/*
 * Turns presses, drags and releases into marks and a crop, with undo and redo. A drag builds only
 * a draft, recomputed from its start point at each move, and release decides whether it is
 * committed. Committed changes first push a snapshot of the marks and crop, which is what undo
 * restores. Points from gestures are clamped to the image before use.
 */
#include "editor/editor_canvas_model.h"

#include "style/annotation_renderer.h"

#include <algorithm>
#include <cmath>

namespace glimso {

namespace {

// Below these a drag was a slip of the hand, not a mark or a crop.
constexpr double kMinMarkSpan = 3;
constexpr double kMinCropSpan = 4;

} // namespace

EditorCanvasModel::EditorCanvasModel(Size imageSize, std::optional<double> windowScale)
    : imageSize_(imageSize), windowScale_(windowScale)
{
}

double EditorCanvasModel::markSize(AnnotationKind kind) const
{
    const bool text = kind == AnnotationKind::text;
    // Without a usable scale the sizes are those of a scale of 2: 8 for text, 6 for the rest.
    if (!windowScale_ || !std::isfinite(*windowScale_) || *windowScale_ <= 0) return text ? 8 : 6;
    return (text ? 4 : 3) * *windowScale_;
}

Point EditorCanvasModel::clamped(Point p) const
{
    // NaN and infinities become 0, because std::clamp would let NaN through.
    const auto clamp = [](double v, double hi) { return std::isfinite(v) ? std::clamp(v, 0.0, hi) : 0.0; };
    return {clamp(p.x, imageSize_.width), clamp(p.y, imageSize_.height)};
}

// Must run before the change it covers, since it records the state undo returns to. Clearing the
// redo list keeps redo from overwriting a newer change.
void EditorCanvasModel::pushSnapshot()
{
    history_.push_back(current());
    future_.clear();
}

void EditorCanvasModel::restore(Snapshot snapshot)
{
    annotations_ = std::move(snapshot.annotations);
    crop_ = snapshot.crop;
}

bool EditorCanvasModel::press(Point p)
{
    p = clamped(p);
    // Drops what an unreleased drag left behind, so it cannot be committed by this press's
    // release.
    draft_.reset();
    draftCrop_.reset();
    dragStart_.reset();
    switch (tool_) {
    case EditorTool::text:
        return true;
    case EditorTool::badge: {
        pushSnapshot();
        const QString number = QString::number(AnnotationRenderer::nextBadgeNumber(annotations_));
        annotations_.push_back({AnnotationKind::badge, p, p, color_, markSize(AnnotationKind::badge), number});
        return false;
    }
    default:
        dragStart_ = p;
        return false;
    }
}

void EditorCanvasModel::addText(Point p, const QString& text)
{
    if (text.isEmpty()) return;
    p = clamped(p);
    pushSnapshot();
    annotations_.push_back({AnnotationKind::text, p, p, color_, markSize(AnnotationKind::text), text});
}

void EditorCanvasModel::dragTo(Point p)
{
    if (!dragStart_) return;
    p = clamped(p);
    if (tool_ == EditorTool::crop) {
        draftCrop_ = Rect(dragStart_->x, dragStart_->y, p.x - dragStart_->x, p.y - dragStart_->y);
        return;
    }
    const auto kind = kindOfTool(tool_);
    if (!kind || *kind == AnnotationKind::text || *kind == AnnotationKind::badge) return;
    RGBA color = color_;
    // Only the untouched default colour is swapped; a chosen one is kept.
    if (*kind == AnnotationKind::highlight && color == kDefaultColor) color = kHighlighterYellow;
    draft_ = Annotation{*kind, *dragStart_, p, color, markSize(*kind), {}};
}

Point EditorCanvasModel::bubbleBeside(Point spot) const
{
    // With a mark size of 6 the radius is 120 and the offset 192. A spot at (100, 100) in a 1000
    // by 800 image would put the centre at y = -92, so the bubble flips below, to (292, 292).
    const double radius = std::max(20 * markSize(AnnotationKind::magnifier), 40.0);
    const double offset = 1.6 * radius;
    Point bubble{spot.x + offset, spot.y - offset};
    if (spot.x + offset + radius > imageSize_.width) bubble.x = spot.x - offset;
    if (spot.y - offset < radius) bubble.y = spot.y + offset;
    return bubble;
}

void EditorCanvasModel::release()
{
    // A crop needs both sides above the minimum, while a mark needs just one, so a level line
    // still counts.
    if (draftCrop_ && draftCrop_->width() > kMinCropSpan && draftCrop_->height() > kMinCropSpan) {
        pushSnapshot();
        crop_ = draftCrop_->integral();
    } else if (draft_ && (draft_->spannedRect().width() > kMinMarkSpan
                          || draft_->spannedRect().height() > kMinMarkSpan)) {
        pushSnapshot();
        // A magnifier click, or a drag too short to count, still adds a mark, with its bubble
        // placed automatically.
        annotations_.push_back(*draft_);
    } else if (tool_ == EditorTool::magnifier && dragStart_) {
        pushSnapshot();
        annotations_.push_back({AnnotationKind::magnifier, *dragStart_, bubbleBeside(*dragStart_), color_,
                                markSize(AnnotationKind::magnifier), {}});
    }
    cancelDrag();
}

void EditorCanvasModel::cancelDrag()
{
    dragStart_.reset();
    draft_.reset();
    draftCrop_.reset();
}

bool EditorCanvasModel::undo()
{
    if (history_.empty()) return false;
    future_.push_back(current());
    restore(std::move(history_.back()));
    history_.pop_back();
    return true;
}

bool EditorCanvasModel::redo()
{
    if (future_.empty()) return false;
    // Pushes directly, because pushSnapshot would clear the redo list being read here.
    history_.push_back(current());
    restore(std::move(future_.back()));
    future_.pop_back();
    return true;
}

bool EditorCanvasModel::deleteLastMark()
{
    if (annotations_.empty()) return false;
    // The snapshot makes the deletion undoable.
    pushSnapshot();
    annotations_.pop_back();
    return true;
}

std::vector<Annotation> EditorCanvasModel::marksToDraw() const
{
    std::vector<Annotation> marks = annotations_;
    if (draft_) marks.push_back(*draft_);
    return marks;
}

} // namespace glimso
