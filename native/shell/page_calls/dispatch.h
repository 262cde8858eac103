#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "shell/access/access_check.h"
#include "shell/page_calls/command_table.h"
#include "shell/page_calls/page_call.h"
#include "shell/window/window.h"

namespace shell {

inline constexpr std::string_view kCorePrefix = "plugin:";

enum class Route {
  Refused,         // the access rules refuse it: "Command {} not allowed by ACL"
  ProgramCommand,  // to the program's command handler
  CoreCommand,     // to the shell's own command families
};

// Where one page call goes: the access rules decide before anything of it is read or run.
Route route_call(const AccessTables& tables, const CallerInfo& caller);

// Answers `call` from the window `caller`: refused by the access rules, or handed to the
// program's handler or the shell's core commands, whose arguments are read only then. Main
// thread. A call whose window or application has gone is answered "not found".
void dispatch_page_call(const std::weak_ptr<const CommandTable>& table, const WeakWindowHandle& caller,
                        PageCall call, Reply reply);

std::string not_allowed_message(std::string_view command);
std::string not_found_message(std::string_view command);
// The answer to a message the bridge's isolated side would never send.
inline constexpr std::string_view kInvalidCallMessage = "invalid command call";

// "plugin:window|title" gives family "window" and name "title"; false for other shapes.
bool split_core_command(std::string_view command, std::string_view& family, std::string_view& name);

}  // namespace shell
