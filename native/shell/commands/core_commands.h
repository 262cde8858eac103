#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

#include "app/commands.h"

namespace shell {

class AppHandle;
class WindowHandle;

inline constexpr std::string_view kShellVersion = "0.1.0";

// The core commands the shell offers behind the access rules: cheap, read-only questions
// about the application, its windows and web views. Main thread. Returns false, answering
// nothing, for a command it does not offer.
bool run_core_command(const AppHandle& app, const WindowHandle& caller, std::string_view family, std::string_view name,
                      const nlohmann::json& args, Reply& reply);

}  // namespace shell
