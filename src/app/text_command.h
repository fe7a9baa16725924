#pragma once

#include "app/text_forwarding.h"

#include <QStringList>
#include <QTextStream>
#include <functional>

class QObject;

namespace glimso {

class TextRecognizer;

// `glimso text IMAGE [--at X,Y] [--json]`: prints the text recognised in an image file,
// laid out as a text capture lays it out (OCRText.join), or with --at the paragraph under
// that pixel (all the text when the pixel lies on no line). --json prints an object with
// that text and every line with its pixel rectangle. Exit 2 for a file that is not an
// image, 1 when the recognizer cannot run.
int runTextCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                   TextRecognizer& recognizer);

// The command as the running Glimso runs it for another process: on a thread of Qt's
// global pool (which the application waits for before its recognizer goes), what it
// printed and returned handed to `done` on `context`'s thread, unless `context` is gone.
void runTextCommandInBackground(const QStringList& arguments, TextRecognizer& recognizer, QObject* context,
                                std::function<void(const TextReply&)> done);

} // namespace glimso
