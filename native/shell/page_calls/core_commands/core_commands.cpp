#include "shell/page_calls/core_commands/core_commands.h"

#include "shell/page_calls/core_commands/families.h"

namespace shell {

bool run_core_command(const CommandTable& table, const WindowHandle& caller, std::string_view family,
                      std::string_view name, const nlohmann::json& args, Reply& reply) {
  // Window and web-view queries may name another window; without a label they ask about the caller.
  std::optional<WindowHandle> window = caller;
  // Naming a window that does not exist finds no command to answer.
  if (args.is_object() && args.contains("label") && args["label"].is_string()) {
    window = table.windows->find(args["label"].get<std::string>());
    if (!window && (family == "window" || family == "webview")) return false;
  }

  std::optional<nlohmann::json> answer;
  if (family == "app")
    answer = core_commands::app_family(table.context.config->identity, name);
  else if (family == "window")
    answer = core_commands::window_family(*table.windows, *window, name, args);
  else if (family == "webview")
    answer = core_commands::webview_family(*table.windows, *window, name);
  if (!answer) return false;
  // Texts from the system (a monitor's model name) need not be UTF-8; JSON text must be.
  reply.json(answer->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  return true;
}

}  // namespace shell
