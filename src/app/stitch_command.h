#pragma once

#include <QStringList>
#include <QTextStream>

namespace glimso {

// `glimso stitch FRAME... -o OUT [--expected N]`: matches each frame with the one before
// it as a scrolling capture does, prints each offset on a line and writes the joined image
// in the format of OUT's extension. A later frame that does not match, or shows the same
// as the one before, ends the join there (with a warning), as it ends a scrolling capture.
// Exit 1 when the first two frames do not match or OUT cannot be written; 2 for refused
// arguments, unreadable frames and frames of different widths.
int runStitchCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, double lossyQuality);

} // namespace glimso
