#pragma once

#include <functional>

namespace shell {

// Catches SIGTERM (what a session's end sends), SIGINT and SIGHUP from now on instead of
// letting them kill the process: as early as the process can, since a session may end while
// the program is still starting. One that comes before `on_termination_signals` waits for it.
// Nothing runs in the signal handler itself; GLib turns each signal into a main-loop event.
void catch_termination_signals();

// Calls `end` on the main loop each time one of those signals comes, and once at the loop's
// next turn for one that came before. Main thread, before the loop runs.
void on_termination_signals(std::function<void()> end);

}  // namespace shell
