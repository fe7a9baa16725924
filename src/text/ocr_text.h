#pragma once

#include "core/geometry.h"
#include "platform/text_recognizer.h"

#include <QString>
#include <optional>
#include <vector>

namespace glimso {

// The layout of recognised lines as text (Part 6.2). Pure functions; lines with an empty
// text are dropped first by both.
namespace OCRText {

// All lines in reading order: rows from top to bottom (a line joins the current row when
// its midY is less than half the taller line's height from the row's last line's), lines
// of a row from left to right separated by two spaces, rows by "\n".
QString join(const std::vector<RecognizedLine>& lines);

// The paragraph under `point`: the smallest line containing it, grown down and up through
// lines at most one line height away that overlap the current edge horizontally, laid out
// by join. Nothing when no line contains the point.
std::optional<QString> paragraph(Point point, const std::vector<RecognizedLine>& lines);

} // namespace OCRText
} // namespace glimso
