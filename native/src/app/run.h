#pragma once

#include <functional>

#include "shell/app/app.h"
#include "shell/config/context.h"

namespace qiro {

// Assembles the application and hands the main thread to the event loop. Never returns: the
// process ends from inside the loop (0 when the window is closed, 101 on a fatal stop).
[[noreturn]] void run();

// `run` with another context: the same program built from other tables. `after_setup`, when
// given, runs right after the main window has been built (test variants use it).
[[noreturn]] void run_with(const shell::AppContext& context,
                           std::function<void(const shell::AppHandle&)> after_setup = {});

}  // namespace qiro
