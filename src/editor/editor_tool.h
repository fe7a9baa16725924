#pragma once

#include "style/annotation.h"

#include <QChar>
#include <QtGlobal>
#include <array>
#include <optional>
#include <string_view>

namespace glimso {

// The editor's tools in strip order; the first seven draw the mark of the same name.
enum class EditorTool { arrow, box, text, highlight, blur, badge, magnifier, crop };

struct EditorToolInfo {
    EditorTool tool;
    char key; // the letter that selects it, no modifier
    // Icon names in the desktop's theme, best first; the strip draws its own when none exists.
    std::array<const char*, 2> iconNames;
    const char* tooltip; // marked for translation; the strip passes it through tr
};

// The tool strip, in order.
inline constexpr std::array<EditorToolInfo, 8> kEditorTools{{
    {EditorTool::arrow, 'a', {"draw-arrow", "draw-arrow-forward"},
     QT_TRANSLATE_NOOP("glimso::EditorWindow", "Arrow (A)")},
    {EditorTool::box, 'r', {"draw-rectangle", "draw-square"},
     QT_TRANSLATE_NOOP("glimso::EditorWindow", "Box (R)")},
    {EditorTool::text, 't', {"draw-text", "insert-text"},
     QT_TRANSLATE_NOOP("glimso::EditorWindow", "Text (T)")},
    {EditorTool::highlight, 'h', {"draw-highlight", "format-text-highlight"},
     QT_TRANSLATE_NOOP("glimso::EditorWindow", "Highlighter (H)")},
    {EditorTool::blur, 'b', {"blurfx", "view-hidden"},
     QT_TRANSLATE_NOOP("glimso::EditorWindow", "Blur (B)")},
    {EditorTool::badge, 'n', {"format-list-ordered", "draw-number"},
     QT_TRANSLATE_NOOP("glimso::EditorWindow", "Step number (N)")},
    {EditorTool::magnifier, 'm', {"zoom-in", "zoom-in-symbolic"},
     QT_TRANSLATE_NOOP("glimso::EditorWindow", "Magnifier (M): drag from the spot to the bubble")},
    {EditorTool::crop, 'c', {"transform-crop", "edit-cut"},
     QT_TRANSLATE_NOOP("glimso::EditorWindow", "Crop (C)")},
}};

// The tool a key selects: a letter of the table in either case, pressed with no modifier.
std::optional<EditorTool> toolForKey(QChar key, bool anyModifier);

// The mark a tool draws; nothing for crop.
std::optional<AnnotationKind> kindOfTool(EditorTool tool);

} // namespace glimso
