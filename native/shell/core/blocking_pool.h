#pragma once

#include <functional>

namespace shell {

// Runs `job` on a thread of the pool for blocking work (resolving, connecting, starting
// programs), never on the main thread. Callable from any thread; returns at once, and nothing
// ever waits for or cancels the job. At most 64 jobs run at a time, the rest wait their turn.
// What a job throws stops at its edge and is reported (core/c_entry.h).
void run_blocking(std::function<void()> job);

}  // namespace shell
