#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace url_inspect {

// The string that `line` holds as a JSON string, or nothing when it holds anything else.
// Unpaired surrogate escapes ("\ud800") read as U+FFFD, as a USVString would have them.
std::optional<std::string> read_json_string(std::string_view line);

// `json_text` with each unpaired surrogate escape inside its strings replaced by "\uFFFD".
// nlohmann::json rejects such escapes, which JavaScript (and so the web-platform-tests data)
// allows.
std::string with_unpaired_surrogates_replaced(std::string_view json_text);

}  // namespace url_inspect
