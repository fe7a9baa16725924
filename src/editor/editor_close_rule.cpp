/*
 * Decides, without keeping any state, what follows a request to close and which path Save As
 * writes to; the caller carries out the steps.
 */
#include "editor/editor_close_rule.h"

#include "capture/image_format_path.h"

#include <QFileInfo>

namespace glimso::EditorCloseRule {

Step onClose(bool modified) { return modified ? Step::ask : Step::close; }

Step afterAnswer(Answer answer)
{
    switch (answer) {
    case Answer::save: return Step::saveThenClose;
    case Answer::discard: return Step::close;
    case Answer::cancel: break;
    }
    return Step::stay;
}

std::optional<QString> saveAsPath(const QString& chosen, ImageFormat current)
{
    if (chosen.trimmed().isEmpty()) return std::nullopt;
    const QFileInfo info(chosen);
    if (info.fileName().isEmpty()) return std::nullopt;
    // A jpeg saved as "shot 02.01" becomes "shot 02.01.jpg": the ending is added, never swapped,
    // so the ".01" stays.
    if (ImageEncoders::formatForPath(chosen)) return chosen;
    switch (current) {
    case ImageFormat::jpeg: return chosen + QStringLiteral(".jpg");
    case ImageFormat::heic: return chosen + QStringLiteral(".heic");
    case ImageFormat::png: break;
    }
    return chosen + QStringLiteral(".png");
}

} // namespace glimso::EditorCloseRule
