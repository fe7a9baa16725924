#pragma once

#include "core/geometry.h"
#include "editor/editor_tool.h"
#include "settings/style_preset.h"
#include "style/annotation.h"

#include <QString>
#include <optional>
#include <vector>

namespace glimso {

// What the editor's canvas knows apart from pixels: the marks, the crop, the drag under
// way and the undo snapshots. Gestures arrive in image pixels (top-left origin); the
// widget converts view points and draws what `marksToDraw` and `cropToShow` say.
class EditorCanvasModel {
public:
    static constexpr RGBA kDefaultColor{1.0, 0.23, 0.19, 1.0};
    // A highlighter in the default red would turn the text under it muddy brown.
    static constexpr RGBA kHighlighterYellow{1.0, 0.85, 0.0, 1.0};

    struct Snapshot {
        std::vector<Annotation> annotations;
        std::optional<Rect> crop;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };

    // `windowScale` is the device pixel ratio of the editor's window, or nothing before
    // it has one.
    EditorCanvasModel(Size imageSize, std::optional<double> windowScale = std::nullopt);

    EditorTool tool() const { return tool_; }
    void setTool(EditorTool tool) { tool_ = tool; }
    RGBA color() const { return color_; }
    // The colour, opaque.
    void setColor(RGBA color) { color_ = {color.r, color.g, color.b, 1.0}; }
    void setWindowScale(std::optional<double> scale) { windowScale_ = scale; }

    // The base size of a new mark of this kind.
    double markSize(AnnotationKind kind) const;

    // A press. Text needs the user's words first: then the answer is true and nothing
    // changes until addText. A badge is placed at once.
    bool press(Point p);
    // The text mark asked for by a press at p; an empty text adds nothing.
    void addText(Point p, const QString& text);
    void dragTo(Point p);
    void release();
    // Esc during a drag: the drag ends with nothing added.
    void cancelDrag();
    bool dragging() const { return dragStart_.has_value(); }

    // Restores the last snapshot; false when there is none.
    bool undo();
    // Takes back the last undo; false when there is none. Any new change drops what
    // could be redone.
    bool redo();
    // True when the marks or the crop differ from the ones last saved (none at first).
    bool modified() const { return current() != saved_; }
    void markSaved() { saved_ = current(); }
    // Removes the newest mark; false when there is none.
    bool deleteLastMark();

    const std::vector<Annotation>& annotations() const { return annotations_; }
    const std::optional<Annotation>& draft() const { return draft_; }
    std::optional<Rect> crop() const { return crop_; }
    // The crop being dragged, else the committed one.
    std::optional<Rect> cropToShow() const { return draftCrop_ ? draftCrop_ : crop_; }
    // The committed marks, then the draft.
    std::vector<Annotation> marksToDraw() const;
    const std::vector<Snapshot>& history() const { return history_; }
    const std::vector<Snapshot>& redoHistory() const { return future_; }

private:
    void pushSnapshot();
    Snapshot current() const { return {annotations_, crop_}; }
    void restore(Snapshot snapshot);
    Point clamped(Point p) const;
    Point bubbleBeside(Point spot) const;

    Size imageSize_;
    std::optional<double> windowScale_;
    EditorTool tool_ = EditorTool::arrow;
    RGBA color_ = kDefaultColor;
    std::vector<Annotation> annotations_;
    std::optional<Rect> crop_;
    std::optional<Annotation> draft_;
    std::optional<Rect> draftCrop_;
    std::optional<Point> dragStart_;
    std::vector<Snapshot> history_;
    std::vector<Snapshot> future_;
    Snapshot saved_;
};

} // namespace glimso
