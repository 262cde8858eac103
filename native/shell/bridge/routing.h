#pragma once

#include <string>
#include <string_view>

#include "access/access_check.h"

namespace shell {

inline constexpr std::string_view kCorePrefix = "plugin:";

enum class Route {
  Refused,         // the access rules refuse it: "Command {} not allowed by ACL"
  ProgramCommand,  // to the program's command handler
  CoreCommand,     // to the shell's own command families
};

// Where one page call goes: the access rules decide before anything runs.
Route route_call(const AccessTables& tables, const CallerInfo& caller);

std::string not_allowed_message(std::string_view command);
std::string not_found_message(std::string_view command);

// "plugin:window|title" gives family "window" and name "title"; false for other shapes.
bool split_core_command(std::string_view command, std::string_view& family, std::string_view& name);

}  // namespace shell
