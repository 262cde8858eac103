#pragma once

#include <memory>

#include "shell/window/window_state.h"

namespace shell::detail {

// Tells the window's document hook of each document its main frame commits.
void attach_committed_document_hook(const std::shared_ptr<WindowState>& window);

}  // namespace shell::detail
