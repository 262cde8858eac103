#pragma once

#include <memory>

#include "shell/window/window_state.h"

namespace shell::detail {

// Connects the window's navigation, new-window and permission hooks to its web view's
// policy decisions, "create" and permission requests.
void attach_policy_hooks(const std::shared_ptr<WindowState>& window);

}  // namespace shell::detail
