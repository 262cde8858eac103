#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "shell/access/access_check.h"
#include "shell/page_calls/command_table.h"
#include "shell/page_calls/page_call.h"
#include "shell/page_calls/refusal.h"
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

// Answers `call` from the window `caller`, exactly once: refused by the access rules, or
// handed to the program's handler or the shell's core commands, whose arguments are read only
// then. A call the rules let through that names no command, or whose arguments do not read,
// is refused as not found, like one that no handler takes. So is a call whose window or
// application has gone. Main thread.
void dispatch_page_call(const std::weak_ptr<const CommandTable>& table, const WeakWindowHandle& caller, PageCall call,
                        Reply reply);

}  // namespace shell
