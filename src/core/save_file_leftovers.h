#pragma once

#include <QString>
#include <chrono>

namespace glimso {

// Qt's QSaveFile (and QSettings, which writes through it) replaces a file by giving its
// new copy a temporary name beside it, "<name>.XXXXXX", and renaming that over the file.
// A process killed at that moment leaves the complete copy under the temporary name for
// good. These find and remove such copies.
namespace SaveFileLeftovers {

// Whether `name` is such a temporary name of the file named `of`: the name, a dot and six
// letters or digits.
bool isLeftoverName(const QString& name, const QString& of);

// Removes the leftovers beside `path`: regular files of this user with a leftover name,
// last changed at least `minAge` ago. A caller that holds the file's writers' lock passes
// zero: no one can be writing one then. The number removed.
int removeBeside(const QString& path, std::chrono::seconds minAge);

} // namespace SaveFileLeftovers
} // namespace glimso
