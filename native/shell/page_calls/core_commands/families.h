#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string_view>

#include "shell/page_calls/command_table.h"
#include "shell/window/window.h"

namespace shell::core_commands {

// One call of a core command, once its window is known: the caller's own, or the one its
// "label" argument names.
struct CoreCall {
  const CommandTable& table;
  const WindowHandle& window;
  const nlohmann::json& args;
};

// A core command: its answer as JSON, or nothing when it has none to give (its window has
// gone), which answers the page as a command that is not found.
using CoreCommand = std::optional<nlohmann::json> (*)(const CoreCall& call);

struct CoreCommandEntry {
  std::string_view name;  // in full: "plugin:window|title"
  CoreCommand run;
};

struct CoreFamily {
  // A "label" argument names the window the family's commands ask about; one that names no
  // window finds no command.
  bool about_a_window;
  std::span<const CoreCommandEntry> commands;
};

CoreFamily app_family();
CoreFamily window_family();
CoreFamily webview_family();

}  // namespace shell::core_commands
