#pragma once

#include <functional>

namespace shell {

// The GTK main loop owns every GTK and WebKit object. Other threads reach them only by
// posting work here; nothing else crosses threads.

// Records the calling thread as the main thread. Called once, before the loop runs.
void bind_main_thread();
bool on_main_thread();

// Stops the process, naming the caller's place, when called off the main thread: in the
// builds with checks (checks/checks.h); free in the release builds.
#ifdef QIRO_CHECKS
// (The caller's place comes from the compiler's builtins: clang 14 has no std::source_location.)
void assert_main_thread(const char* file = __builtin_FILE(), int line = __builtin_LINE());
#else
inline void assert_main_thread() {}
#endif

// Queues `task` to run on the main loop. Callable from any thread, the main thread included;
// tasks run in the order they were posted, never inside this call. What a task throws stops
// at its edge and is reported (core/c_entry.h).
void post_to_main(std::function<void()> task);

}  // namespace shell
