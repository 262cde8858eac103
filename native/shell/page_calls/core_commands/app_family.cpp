/*
 * Answers questions about the application itself from the compiled-in identity and constants; no
 * answer here reads the window or the arguments.
 */
#include "shell/page_calls/core_commands/core_commands.h"
#include "shell/page_calls/core_commands/families.h"

namespace shell::core_commands {
namespace {

using nlohmann::json;

const Identity& identity(const CoreCall& call) { return call.table.context.config->identity; }

constexpr CoreCommandEntry kAppCommands[] = {
    {"plugin:app|name", [](const CoreCall& c) -> std::optional<json> { return std::string(identity(c).product_name); }},
    {"plugin:app|version", [](const CoreCall& c) -> std::optional<json> { return std::string(identity(c).version); }},
    {"plugin:app|identifier",
     [](const CoreCall& c) -> std::optional<json> { return std::string(identity(c).identifier); }},
    {"plugin:app|shell_version", [](const CoreCall&) -> std::optional<json> { return std::string(kShellVersion); }},
    {"plugin:app|supports_multiple_windows", [](const CoreCall&) -> std::optional<json> { return true; }},
};

}  // namespace

// False leaves a "label" argument unread, so one that names no window does not stop these commands
// from answering.
CoreFamily app_family() { return {false, kAppCommands}; }

}  // namespace shell::core_commands
