#pragma once

#include <functional>

namespace shell {

// The GTK main loop owns every GTK and WebKit object. Other threads reach them only by
// posting work here; nothing else crosses threads.

// Records the calling thread as the main thread. Called once, before the loop runs.
void bind_main_thread();
bool on_main_thread();

// Aborts in debug builds when called off the main thread; free in release builds.
#ifdef NDEBUG
inline void assert_main_thread() {}
#else
void assert_main_thread();
#endif

// Queues `task` to run on the main loop. Callable from any thread, the main thread included;
// tasks run in the order they were posted, never inside this call. Tasks must not throw.
void post_to_main(std::function<void()> task);

}  // namespace shell
