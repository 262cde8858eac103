#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace config {

struct IconPixels {
  int size = 0;
  std::vector<std::uint8_t> rgba;  // size * size * 4 bytes, row by row
};

// Checks the application configuration and turns it into the C++ source of a function
// `function_name` in `ns` returning `const shell::AppConfig&`. Throws ConfigError naming the
// first bad value.
std::string generate_app_config(const nlohmann::json& document, const IconPixels& icon, std::string_view source_name,
                                std::string_view ns, std::string_view function_name);

}  // namespace config
