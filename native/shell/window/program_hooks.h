#pragma once

#include <memory>

#include "shell/window/window_instance.h"

namespace shell::detail {

// Puts the program's hooks (hooks.h) in the window's events: navigation, new windows,
// committed documents, titles, permissions, failed loads and ended web processes. The download
// hook is the downloads' (downloads/downloads.h).
void attach_program_hooks(const std::shared_ptr<WindowInstance>& window);

}  // namespace shell::detail
