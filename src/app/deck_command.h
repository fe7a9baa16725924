#pragma once

#include <QStringList>
#include <QTextStream>

namespace glimso {

// `glimso deck IMAGE... -o DECK.pptx [--title TEXT]`: a PowerPoint deck with one slide per
// PNG image, in order, the title defaulting to the deck's base name. Returns the exit code:
// 1, with nothing written, when an image is not a PNG or the deck cannot be written.
int runDeckCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace glimso
