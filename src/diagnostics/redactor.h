#pragma once

#include <QString>

namespace glimso {

// Keeps file names, paths, window titles, quoted texts, e-mail addresses and the user's
// name out of everything Glimso writes about itself (log, crash and problem reports).
namespace Redactor {

// Longest result, in user-perceived characters, before it is cut and "…" appended.
inline constexpr int maxLength = 400;

// Always one line. Safe on any thread; the shared rules are compiled on the first call.
QString redact(const QString& text, const QString& userName, const QString& home);

} // namespace Redactor
} // namespace glimso
