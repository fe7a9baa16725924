#pragma once

#include "platform/text_recognizer.h"

#include <vector>

namespace glimso {

// Tesseract joins words that share a baseline into one line even when a wide gap parts
// them: two columns of a dialog, the cells of a table row, a terminal's aligned fields.
// These split such a line where a gap between two words is much wider than the line's
// own word spacing, so that each column's text gets its own line, rectangle and symbols.
namespace LineColumns {

// The gap above which two words of `line` belong to different columns, in the line's
// pixels: 1.6 times the line's word spacing (the median of its gaps no wider than 1.5
// line heights; 0.4 line heights when it has none) and never under 1.2 line heights.
// Measured on rendered screens: word spaces are 0.25 to 0.45 line heights in proportional
// type and about one in a monospace terminal, columns 1.5 and more (two spaces in a
// terminal: about 1.9).
double columnGap(const RecognizedLine& line);

// The line cut at every gap wider than columnGap: each part keeps its words' text,
// its symbols (locations from the part's start) and a rectangle spanning its symbols
// across the line's height. A line without symbols, or without such a gap, is returned
// as it is.
std::vector<RecognizedLine> split(const RecognizedLine& line);

// Every line split, in order.
std::vector<RecognizedLine> split(const std::vector<RecognizedLine>& lines);

} // namespace LineColumns
} // namespace glimso
