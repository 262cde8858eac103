#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

#include "shell/page_calls/command_table.h"
#include "shell/page_calls/reply.h"
#include "shell/window/window.h"

namespace shell {

inline constexpr std::string_view kShellVersion = "0.1.0";

// The core commands the shell offers behind the access rules: cheap, read-only questions
// about the application, its windows and web views. Main thread. Returns false, answering
// nothing, for a command it does not offer.
bool run_core_command(const CommandTable& table, const WindowHandle& caller, std::string_view family,
                      std::string_view name, const nlohmann::json& args, Reply& reply);

}  // namespace shell
