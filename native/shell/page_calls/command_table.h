#pragma once

#include <memory>

#include "shell/config/context.h"
#include "shell/page_calls/reply.h"
#include "shell/window/window_registry.h"

namespace shell {

// Everything a page call can reach: the compiled-in tables (identity, access rules), the
// application's windows and the program's own command handler. The application owns it;
// bridges hold it weakly, so a call that arrives after the application has gone finds nothing.
struct CommandTable {
  AppContext context;
  std::shared_ptr<const WindowRegistry> windows;
  CommandHandler program_commands;
};

}  // namespace shell
