#pragma once

#include <functional>

namespace shell {

// Calls `end` on the main loop each time the process receives SIGTERM (what a session's end
// sends), SIGINT or SIGHUP, instead of letting the signal kill the process. Main thread, once,
// before the loop runs; nothing runs in the signal handler itself.
void on_termination_signals(const std::function<void()>& end);

}  // namespace shell
