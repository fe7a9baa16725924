#pragma once

#include <QString>

namespace glimso {

// Who runs Glimso, for scrubbing their name and home folder out of diagnostics. Read once
// from the account database (falling back to $USER and $HOME) and kept for the process.
namespace CurrentUser {

QString loginName();
QString homePath();

} // namespace CurrentUser
} // namespace glimso
