#pragma once

#include <memory>

#include "shell/window/window_instance.h"

namespace shell::detail {

// Takes over the downloads of the window's web view from WebKit, whose own course saves
// silently under the site's name and, when a file of that name exists, fails and deletes it.
// A download goes to the window's download hook (none refuses it); one the hook lets ask is
// saved where the user says in the save dialog, under a temporary name first; while it runs, a
// line in the window's downloads bar shows how far it is and can cancel it, and the user learns
// how it ended.
// Who started a download is read from the window's requests: it counts as the user's when the
// last request for its address was (user_starts.h).
void attach_downloads(const std::shared_ptr<WindowInstance>& window);

}  // namespace shell::detail
