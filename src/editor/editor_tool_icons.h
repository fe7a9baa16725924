#pragma once

#include "editor/editor_tool.h"

#include <QColor>
#include <QIcon>

namespace glimso::EditorToolIcons {

// The tool's icon from the desktop's theme, or one Glimso draws, so the strip is never blank.
QIcon icon(EditorTool tool);
// The small drawing used when the theme has no icon.
QIcon drawnIcon(EditorTool tool);
// A square of the colour, for the colour button.
QIcon swatch(const QColor& color);
// Undo, from the theme or drawn.
QIcon undoIcon();
// Redo, from the theme or drawn.
QIcon redoIcon();

} // namespace glimso::EditorToolIcons
