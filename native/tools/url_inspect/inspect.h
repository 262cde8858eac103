#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace url_inspect {

// What the command line asks for besides the input.
struct Options {
  // A later `--site URL` option belongs here; inspect() then adds its "verdict" field.
};

// The answer to one input line: the URL API's view of the parsed URL, {"failure": name} when
// parsing fails, or {"error": ...} when the line is not a JSON string.
nlohmann::ordered_json inspect(std::string_view line, const Options& options);

}  // namespace url_inspect
