#pragma once

#include "app/context.h"

namespace qiro {

// Assembles the application and hands the main thread to the event loop. Never returns: the
// process ends from inside the loop (0 when the window is closed, 101 on a fatal stop).
[[noreturn]] void run();

// `run` with another context: the same program built from other tables.
[[noreturn]] void run_with(const shell::AppContext& context);

}  // namespace qiro
