#pragma once

#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

#include "shell/page_calls/command_table.h"
#include "shell/page_calls/reply.h"
#include "shell/window/window.h"

namespace shell {

inline constexpr std::string_view kShellVersion = "0.1.0";

// The core commands the shell offers behind the access rules: cheap, read-only questions
// about the application, its windows and web views. Main thread. Returns false, answering
// nothing, for a name it does not offer, in full ("plugin:window|title").
bool run_core_command(const CommandTable& table, const WindowHandle& caller, std::string_view name,
                      const nlohmann::json& args, Reply& reply);

// The name of every core command the shell offers.
std::vector<std::string_view> core_command_names();

}  // namespace shell
