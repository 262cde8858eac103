#include "shell/page_calls/core_commands/core_commands.h"

#include <array>

#include "shell/page_calls/core_commands/families.h"

namespace shell {
namespace {

using core_commands::CoreFamily;

std::array<CoreFamily, 3> families() {
  return {core_commands::app_family(), core_commands::window_family(), core_commands::webview_family()};
}

}  // namespace

bool run_core_command(const CommandTable& table, const WindowHandle& caller, std::string_view name,
                      const nlohmann::json& args, Reply& reply) {
  for (const CoreFamily& family : families()) {
    for (const auto& command : family.commands) {
      if (command.name != name) continue;
      // Without a label, a window's question is about the caller.
      std::optional<WindowHandle> window = caller;
      if (family.about_a_window && args.is_object() && args.contains("label") && args["label"].is_string()) {
        window = table.windows->find(args["label"].get<std::string>());
        if (!window) return false;
      }
      const auto answer = command.run({table, *window, args});
      if (!answer) return false;
      // Texts from the system (a monitor's model name) need not be UTF-8; JSON text must be.
      reply.json(answer->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      return true;
    }
  }
  return false;
}

std::vector<std::string_view> core_command_names() {
  std::vector<std::string_view> names;
  for (const CoreFamily& family : families())
    for (const auto& command : family.commands) names.push_back(command.name);
  return names;
}

}  // namespace shell
