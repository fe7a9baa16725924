#include "editor/editor_canvas_model.h"

#include <gtest/gtest.h>
#include <cctype>
#include <vector>

using namespace glimso;

namespace {

// The clamping and magnifier tests below have expected values worked out from this size.
const Size kImage{800, 600};

// One whole gesture. With both points equal it is a click.
void drag(EditorCanvasModel& model, Point from, Point to)
{
    model.press(from);
    model.dragTo(to);
    model.release();
}

} // namespace

TEST(EditorCanvasModel, DragsBecomeMarksOfTheToolsKind)
{
    struct Row { EditorTool tool; AnnotationKind kind; };
    for (const Row row : {Row{EditorTool::arrow, AnnotationKind::arrow}, Row{EditorTool::box, AnnotationKind::box},
                          Row{EditorTool::highlight, AnnotationKind::highlight},
                          Row{EditorTool::blur, AnnotationKind::blur},
                          Row{EditorTool::magnifier, AnnotationKind::magnifier}}) {
        EditorCanvasModel model(kImage);
        model.setTool(row.tool);
        model.press({10, 20});
        model.dragTo({110, 70});
        ASSERT_TRUE(model.draft()) << int(row.tool);
        // The unfinished draft is already among the marks to draw, before release adds it to the
        // annotations.
        EXPECT_EQ(model.marksToDraw().size(), 1u);
        model.release();
        ASSERT_EQ(model.annotations().size(), 1u);
        const Annotation& mark = model.annotations()[0];
        EXPECT_EQ(mark.kind, row.kind);
        EXPECT_EQ(mark.start, (Point{10, 20}));
        EXPECT_EQ(mark.end, (Point{110, 70}));
        EXPECT_TRUE(mark.text.isEmpty());
        EXPECT_FALSE(model.draft());
        EXPECT_FALSE(model.dragging());
    }
}

TEST(EditorCanvasModel, TinyDragsAndClicksAddNothing)
{
    struct Row { Point to; size_t marks; };
    // A mark needs a move of 4 along at least one axis. (13, 13) moves 3 on both and is dropped,
    // though its diagonal is about 4.2; (14, 11) moves 4 across and is kept.
    for (const Row row : {Row{{10, 10}, 0}, Row{{13, 13}, 0}, Row{{14, 11}, 1}, Row{{10, 14}, 1}}) {
        EditorCanvasModel model(kImage);
        model.setTool(EditorTool::box);
        drag(model, {10, 10}, row.to);
        EXPECT_EQ(model.annotations().size(), row.marks) << row.to.x << "," << row.to.y;
    }
}

TEST(EditorCanvasModel, SizesFollowTheWindowScale)
{
    struct Row { std::optional<double> scale; AnnotationKind kind; double size; };
    // Size is a base of 4 for text and 3 for the other kinds here, times the window scale, so a
    // box at 1.5 gets 4.5. No scale gives the same sizes as a scale of 2.
    for (const Row row : {Row{std::nullopt, AnnotationKind::text, 8}, Row{std::nullopt, AnnotationKind::arrow, 6},
                          Row{2.0, AnnotationKind::text, 8}, Row{2.0, AnnotationKind::badge, 6},
                          Row{1.0, AnnotationKind::text, 4}, Row{1.0, AnnotationKind::magnifier, 3},
                          Row{1.5, AnnotationKind::box, 4.5}}) {
        EXPECT_DOUBLE_EQ(EditorCanvasModel(kImage, row.scale).markSize(row.kind), row.size);
    }
}

TEST(EditorCanvasModel, HighlighterTurnsOnlyTheDefaultRedYellow)
{
    struct Row { RGBA chosen; RGBA drawn; };
    const RGBA blue{0, 0, 1, 1};
    for (const Row row : {Row{EditorCanvasModel::kDefaultColor, EditorCanvasModel::kHighlighterYellow},
                          Row{blue, blue}}) {
        EditorCanvasModel model(kImage);
        model.setColor(row.chosen);
        model.setTool(EditorTool::highlight);
        drag(model, {0, 0}, {50, 20});
        ASSERT_EQ(model.annotations().size(), 1u);
        EXPECT_EQ(model.annotations()[0].color, row.drawn);
        // The yellow belongs to the highlight mark only. The same model must still draw a box in
        // the chosen colour, so the choice cannot have been overwritten.
        model.setTool(EditorTool::box);
        drag(model, {0, 0}, {50, 20});
        EXPECT_EQ(model.annotations()[1].color, row.chosen);
    }
}

TEST(EditorCanvasModel, BadgesCountOnAndUndoGivesTheNumberBack)
{
    EditorCanvasModel model(kImage);
    model.setTool(EditorTool::badge);
    // A false return means no text has to be asked for. The badge is added by the press, without a
    // release.
    for (double x : {10.0, 20.0, 30.0}) EXPECT_FALSE(model.press({x, 5}));
    ASSERT_EQ(model.annotations().size(), 3u);
    EXPECT_EQ(model.annotations()[2].text, "3");
    EXPECT_EQ(model.annotations()[2].start, model.annotations()[2].end);
    ASSERT_TRUE(model.undo());
    // With badge 3 undone, the next one is 3 again and not 4.
    model.press({40, 5});
    EXPECT_EQ(model.annotations().back().text, "3");
}

TEST(EditorCanvasModel, TextIsAskedForThenAdded)
{
    EditorCanvasModel model(kImage);
    model.setTool(EditorTool::text);
    EXPECT_TRUE(model.press({30, 40}));
    EXPECT_TRUE(model.annotations().empty());
    // Empty text leaves neither a mark nor an undo step, so undo never has an invisible change to
    // take back.
    model.addText({30, 40}, QString());
    EXPECT_TRUE(model.annotations().empty());
    EXPECT_TRUE(model.history().empty());
    // The e with a separate combining accent would compare unequal if the model normalised the
    // text.
    const QString words = QStringLiteral("שלום 👋 e\u0301");
    model.addText({30, 40}, words);
    ASSERT_EQ(model.annotations().size(), 1u);
    EXPECT_EQ(model.annotations()[0].text, words);
    EXPECT_EQ(model.annotations()[0].kind, AnnotationKind::text);
}

TEST(EditorCanvasModel, CropIsIntegralReplacesTheOldOneAndUndoes)
{
    EditorCanvasModel model(kImage);
    model.setTool(EditorTool::crop);
    // The crop grows outward to whole pixels: left and top round down to 10 and 20, right and
    // bottom round up to 101 and 81, which gives 91 by 61.
    drag(model, {10.5, 20.2}, {100.2, 80.7});
    EXPECT_EQ(model.crop(), (Rect(10, 20, 91, 61)));
    model.press({200, 200});
    model.dragTo({300, 250});
    // During the drag the new crop is shown, although it replaces the old one only on release.
    EXPECT_EQ(model.cropToShow(), (Rect(200, 200, 100, 50)));
    model.release();
    EXPECT_EQ(model.crop(), (Rect(200, 200, 100, 50)));
    // A crop has to be large enough on both axes. This one is 50 high but only 4 wide, a move that
    // would be enough for a mark.
    drag(model, {0, 0}, {4, 50}); // too narrow: ignored
    EXPECT_EQ(model.crop(), (Rect(200, 200, 100, 50)));
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(model.crop(), (Rect(10, 20, 91, 61)));
    ASSERT_TRUE(model.undo());
    EXPECT_FALSE(model.crop());
    // Two crops took hold, so there were two steps to undo; the narrow one left no third.
    EXPECT_FALSE(model.undo());
}

TEST(EditorCanvasModel, GesturesOutsideTheImageAreKeptInside)
{
    EditorCanvasModel model(kImage);
    drag(model, {-50, -5}, {5000, 1e9});
    ASSERT_EQ(model.annotations().size(), 1u);
    EXPECT_EQ(model.annotations()[0].start, (Point{0, 0}));
    EXPECT_EQ(model.annotations()[0].end, (Point{800, 600}));
}

TEST(EditorCanvasModel, MagnifierClickPutsTheBubbleBesideTheSpot)
{
    // Size 6 (no window): R = 120, offset 192.
    struct Row { Point spot; Point bubble; };
    // The bubble goes right and up by 192 unless its radius of 120 would cross an edge. From x 700
    // it would reach 700 + 192 + 120 = 1012, past 800, so it flips to 508. From y 250 its centre
    // would be at 58, less than 120 from the top, so it flips to 442.
    for (const Row row : {Row{{300, 400}, {492, 208}}, Row{{700, 400}, {508, 208}}, Row{{300, 250}, {492, 442}}}) {
        EditorCanvasModel model(kImage);
        model.setTool(EditorTool::magnifier);
        // A plain click is enough for this tool, where a box needs a real drag.
        drag(model, row.spot, row.spot);
        ASSERT_EQ(model.annotations().size(), 1u);
        EXPECT_EQ(model.annotations()[0].start, row.spot);
        EXPECT_EQ(model.annotations()[0].end, row.bubble) << row.spot.x << "," << row.spot.y;
    }
}

TEST(EditorCanvasModel, UndoRestoresEverySnapshotInTurn)
{
    EditorCanvasModel model(kImage);
    drag(model, {0, 0}, {50, 50});
    model.setTool(EditorTool::crop);
    drag(model, {0, 0}, {100, 100});
    model.setTool(EditorTool::badge);
    model.press({5, 5});
    // Deleting a mark is a change like the others and can be undone, which makes four steps with
    // the arrow, the crop and the badge.
    EXPECT_TRUE(model.deleteLastMark());
    EXPECT_EQ(model.history().size(), 4u);
    std::vector<size_t> marks;
    while (model.undo()) marks.push_back(model.annotations().size());
    // Undoing the deletion brings back 2 marks and undoing the badge leaves 1. Undoing the crop
    // changes no mark, so 1 again, and the first drag leaves 0.
    EXPECT_EQ(marks, (std::vector<size_t>{2, 1, 1, 0}));
    EXPECT_FALSE(model.crop());
    EXPECT_FALSE(model.deleteLastMark());
}

TEST(EditorCanvasModel, CancelledDragAddsNothing)
{
    EditorCanvasModel model(kImage);
    model.press({0, 0});
    model.dragTo({100, 100});
    model.cancelDrag();
    // The mouse button still comes up after a cancel, so a late release must do nothing.
    model.release();
    EXPECT_TRUE(model.annotations().empty());
    EXPECT_TRUE(model.history().empty());
}

TEST(EditorTool, KeysSelectToolsOnlyWithoutModifiers)
{
    struct Row { QChar key; bool modifier; std::optional<EditorTool> tool; };
    // Some letters are not the tool's initial: R is box and N is badge. Case does not matter, but
    // a modifier blocks even a known key.
    for (const Row row : {Row{'a', false, EditorTool::arrow}, Row{'R', false, EditorTool::box},
                          Row{'c', false, EditorTool::crop}, Row{'m', false, EditorTool::magnifier},
                          Row{'n', false, EditorTool::badge}, Row{'t', true, std::nullopt},
                          Row{'x', false, std::nullopt}}) {
        EXPECT_EQ(toolForKey(row.key, row.modifier), row.tool) << row.key.toLatin1();
    }
}

TEST(EditorCanvasModel, UndoAndRedoSequences)
{
    // m: an arrow (the n-th is dragged n×10 px long), c: a crop, d: Delete, u: undo, r: redo.
    // An upper-case step is one that has nothing to do and answers false.
    struct Row {
        const char* steps;
        std::vector<double> arrowLengths; // the marks left, by their lengths
        bool cropped;
        size_t redoable;
    };
    const Row rows[] = {
        {"mmur", {10, 20}, false, 0},
        {"mmuu", {}, false, 2},
        {"mmuurr", {10, 20}, false, 0},
        {"mmuurrR", {10, 20}, false, 0},
        {"R", {}, false, 0},
        {"U", {}, false, 0},
        // A new change drops what could be redone.
        {"mmumR", {10, 30}, false, 0},
        {"mmuuc", {}, true, 0},
        {"mcuu", {}, false, 2},
        {"mcuur", {10}, false, 1},
        {"mcuurr", {10}, true, 0},
        {"mmdur", {10}, false, 0},
        {"mmdu", {10, 20}, false, 1},
        {"mmdudR", {10}, false, 0},
    };
    for (const Row& row : rows) {
        EditorCanvasModel model(kImage);
        int arrows = 0;
        for (const char* step = row.steps; *step; ++step) {
            const bool expected = !std::isupper(static_cast<unsigned char>(*step));
            switch (std::tolower(static_cast<unsigned char>(*step))) {
            case 'm':
                model.setTool(EditorTool::arrow);
                ++arrows;
                drag(model, {100, 100}, {100 + 10.0 * arrows, 100});
                break;
            case 'c':
                model.setTool(EditorTool::crop);
                drag(model, {10, 10}, {200, 200});
                break;
            case 'd': EXPECT_EQ(model.deleteLastMark(), expected) << row.steps; break;
            case 'u': EXPECT_EQ(model.undo(), expected) << row.steps << " at " << step - row.steps; break;
            case 'r': EXPECT_EQ(model.redo(), expected) << row.steps << " at " << step - row.steps; break;
            }
        }
        std::vector<double> lengths;
        for (const auto& mark : model.annotations()) lengths.push_back(mark.end.x - mark.start.x);
        EXPECT_EQ(lengths, row.arrowLengths) << row.steps;
        EXPECT_EQ(model.crop().has_value(), row.cropped) << row.steps;
        EXPECT_EQ(model.redoHistory().size(), row.redoable) << row.steps;
    }
}

TEST(EditorCanvasModel, ModifiedUntilSavedOrUndoneToTheSavedState)
{
    EditorCanvasModel model(kImage);
    EXPECT_FALSE(model.modified());
    drag(model, {10, 10}, {60, 10});
    EXPECT_TRUE(model.modified());
    ASSERT_TRUE(model.undo());
    EXPECT_FALSE(model.modified());
    ASSERT_TRUE(model.redo());
    model.markSaved();
    EXPECT_FALSE(model.modified());
    ASSERT_TRUE(model.undo());
    EXPECT_TRUE(model.modified()); // the saved file holds the arrow
    ASSERT_TRUE(model.redo());
    EXPECT_FALSE(model.modified());
    model.setTool(EditorTool::crop);
    drag(model, {0, 0}, {100, 100});
    EXPECT_TRUE(model.modified());
}
