#pragma once

#include <QStringList>
#include <QTextStream>

namespace glimso {

class TextRecognizer;

// `glimso text IMAGE [--at X,Y] [--json]`: prints the text recognised in an image file,
// laid out as a text capture lays it out (OCRText.join), or with --at the paragraph under
// that pixel (all the text when the pixel lies on no line). --json prints an object with
// that text and every line with its pixel rectangle. Exit 2 for a file that is not an
// image, 1 when the recognizer cannot run.
int runTextCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                   TextRecognizer& recognizer);

} // namespace glimso
