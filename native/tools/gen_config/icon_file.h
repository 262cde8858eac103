#pragma once

#include <string>

#include "tools/gen_config/app_config.h"

namespace config {

// Reads one window icon. The window takes the pixels as they are, so the file must already be
// a square 8-bit RGBA image; anything else throws ConfigError naming the file.
IconPixels read_icon(const std::string& path);

}  // namespace config
