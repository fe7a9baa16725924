#pragma once

#include "settings/setting_enums.h"

#include <QString>
#include <optional>

namespace glimso::ImageEncoders {

// The format a path's extension names (png, jpg, jpeg, heic; any case), or nothing.
// Apart from the encoders: `glimso capture -o FILE` checks FILE in the light front, which
// links none of the image libraries.
std::optional<ImageFormat> formatForPath(const QString& path);

} // namespace glimso::ImageEncoders
