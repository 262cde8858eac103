#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace config {

// Checks the access configuration, resolves its permission sets into the table of allowed
// commands (one entry per full command name, with every grant that names it), and turns it
// into the C++ source of a function `function_name` in `ns` returning
// `const shell::AccessTables&`. Throws ConfigError naming the first bad value.
std::string generate_access_tables(const nlohmann::json& document, std::string_view ns, std::string_view function_name);

}  // namespace config
