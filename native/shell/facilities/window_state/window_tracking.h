#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "shell/facilities/window_state/aspects.h"
#include "shell/facilities/window_state/record_cache.h"

namespace shell::window_state {

// Keeps the record of `label` up to date from the window's own events for as long as the
// window lives: its moves and resizes, and its state once more when it is asked to close.
void track_window(GtkWindow* window, std::string label, std::shared_ptr<RecordCache> cache, WindowAspects aspects);

}  // namespace shell::window_state
