#pragma once

#include <memory>

#include "app/app_state.h"
#include "bridge/bridge.h"

namespace shell::detail {

// Where the bridge of `window` sends its calls: the access rules first, then the program's
// command handler or the shell's core commands. Holds neither the application nor the window
// alive; calls arriving after either has gone are answered "not found".
PageCallSink page_call_sink(std::weak_ptr<AppState> app, std::weak_ptr<WindowState> window);

}  // namespace shell::detail
