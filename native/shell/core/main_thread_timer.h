#pragma once

#include <chrono>
#include <functional>

namespace shell {

// Runs `task` on the main loop once `delay` has passed. Callable from any thread; nothing
// waits for it, and it cannot be called off.
void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> task);

}  // namespace shell
