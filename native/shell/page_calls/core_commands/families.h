#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

#include "shell/config/app_config.h"
#include "shell/window/window.h"
#include "shell/window/window_registry.h"

namespace shell::core_commands {

// Each answers the command it offers as JSON, or nothing for one it does not offer.
std::optional<nlohmann::json> app_family(const Identity& identity, std::string_view name);
std::optional<nlohmann::json> window_family(const WindowRegistry& windows, const WindowHandle& window,
                                            std::string_view name, const nlohmann::json& args);
std::optional<nlohmann::json> webview_family(const WindowRegistry& windows, const WindowHandle& window,
                                             std::string_view name);

}  // namespace shell::core_commands
