#pragma once

#include <memory>

#include "shell/window/window_state.h"

namespace shell::detail {

// Connects the window's committed-document, load-failed and web-process-ended hooks to its
// web view.
void attach_load_hooks(const std::shared_ptr<WindowState>& window);

}  // namespace shell::detail
