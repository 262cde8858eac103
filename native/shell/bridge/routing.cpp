/*
 * Decides whether a page's command may run and who handles it, and words the two error answers. A
 * command with the core prefix needs a matching grant whatever its caller; a program command needs
 * one unless the caller is local and the tables leave such commands out.
 */
#include "bridge/routing.h"

namespace shell {

Route route_call(const AccessTables& tables, const CallerInfo& caller) {
  const bool core = caller.command.starts_with(kCorePrefix);
  // A local page's own program commands bypass the tables unless the program asks otherwise.
  if (!core && caller.context == CallContext::Local && !tables.own_commands_have_rules) return Route::ProgramCommand;
  if (matching_grants(tables, caller).empty()) return Route::Refused;
  return core ? Route::CoreCommand : Route::ProgramCommand;
}

std::string not_allowed_message(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

std::string not_found_message(std::string_view command) { return "Command " + std::string(command) + " not found"; }

bool split_core_command(std::string_view command, std::string_view& family, std::string_view& name) {
  if (!command.starts_with(kCorePrefix)) return false;
  command.remove_prefix(kCorePrefix.size());
  const auto bar = command.find('|');
  // Both halves must be non-empty, so "plugin:|title" and "plugin:window|" fail. Only the first
  // bar splits: "plugin:a|b|c" gives "a" and "b|c".
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == command.size()) return false;
  family = command.substr(0, bar);
  name = command.substr(bar + 1);
  return true;
}

}  // namespace shell
