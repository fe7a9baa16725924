/*
 * Finds the tool for a key in kEditorTools, and the mark kind for a tool.
 */
#include "editor/editor_tool.h"

namespace glimso {

std::optional<EditorTool> toolForKey(QChar key, bool anyModifier)
{
    if (anyModifier) return std::nullopt;
    const QChar lower = key.toLower();
    for (const auto& info : kEditorTools)
        if (lower == QChar(info.key)) return info.tool;
    return std::nullopt;
}

std::optional<AnnotationKind> kindOfTool(EditorTool tool)
{
    if (tool == EditorTool::crop) return std::nullopt;
    // Relies on both enums giving a mark and its tool the same number.
    return static_cast<AnnotationKind>(static_cast<int>(tool));
}

} // namespace glimso
