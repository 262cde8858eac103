#pragma once

#include <nlohmann/json.hpp>

namespace shell::core_commands {

// Sizes and positions are answered in physical pixels, as the windowing layer's logical
// values times the window's scale factor.
struct Scaled {
  int scale;
  nlohmann::json size(int width, int height) const { return {{"width", width * scale}, {"height", height * scale}}; }
  nlohmann::json position(int x, int y) const { return {{"x", x * scale}, {"y", y * scale}}; }
};

}  // namespace shell::core_commands
