#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

#include "url/url.h"

namespace url_inspect {

// What the command line asks for besides the input.
struct Options {
  // With a site, each parsed URL also gets the navigation verdict it would have while the
  // program shows that site: "Internal", "Site", "External" or "Blocked".
  std::optional<url::Url> site;
};

// The answer to one input line: the URL API's view of the parsed URL (and its "verdict" when a
// site is given), {"failure": name} when parsing fails, or {"error": ...} when the line is not
// a JSON string.
nlohmann::ordered_json inspect(std::string_view line, const Options& options);

}  // namespace url_inspect
