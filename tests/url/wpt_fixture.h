#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace url_test {

// The folder with the web-platform-tests URL data (QIRO_WPT_URL_DIR).
std::string wpt_dir();

// The parsed JSON file `name` from wpt_dir(), or nothing when it cannot be read.
std::optional<nlohmann::json> load_wpt_file(std::string_view name);

// `text` as a JSON string literal, so that control characters stay visible in messages.
std::string printable(std::string_view text);

}  // namespace url_test
