#pragma once

#include "settings/setting_enums.h"

#include <QString>
#include <optional>

namespace glimso::EditorCloseRule {

// The user's answer to "Save changes to NAME?".
enum class Answer { save, discard, cancel };

// What closing the window does next.
enum class Step { close, ask, saveThenClose, stay };

// Closing a window whose marks or crop are not in the file asks first.
Step onClose(bool modified);
Step afterAnswer(Answer answer);

// The file Save As writes for the name the user chose: that name when its extension is
// png, jpg, jpeg or heic (any case), else the name with the edited file's extension added
// (a name may hold dots, "shot 02.01"; Glimso writes no other format). Nothing for a name
// that is only a folder.
std::optional<QString> saveAsPath(const QString& chosen, ImageFormat current);

} // namespace glimso::EditorCloseRule
