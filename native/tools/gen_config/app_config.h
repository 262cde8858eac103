#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace config {

struct IconPixels {
  std::string name;  // the file it came from, for messages
  int size = 0;
  std::vector<std::uint8_t> rgba;  // size * size * 4 bytes, row by row
};

// Checks the application configuration and turns it into the C++ source of a function
// `function_name` in `ns` returning `const shell::AppConfig&`, with `icons` as the window's
// icons, one for each size. Throws ConfigError naming the first bad value or icon.
std::string generate_app_config(const nlohmann::json& document, std::span<const IconPixels> icons,
                                std::string_view source_name, std::string_view ns, std::string_view function_name);

}  // namespace config
