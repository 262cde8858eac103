/*
 * Moves the task to the heap and hands it to a one-shot GLib timeout source, which owns it from
 * then on.
 */
#include "shell/core/main_thread_timer.h"

#include <glib.h>

#include "shell/core/c_entry.h"

namespace shell {

void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> task) {
  auto* held = new std::function<void()>(std::move(task));
  // A zero or negative delay becomes 0, and the task still waits for the loop.
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(delay.count() > 0 ? delay.count() : 0),
      [](gpointer data) -> gboolean {
        guard_c_entry("a task posted to the main loop for later", *static_cast<std::function<void()>*>(data));
        // Removing the source triggers the destroy callback below, which deletes the task.
        return G_SOURCE_REMOVE;
      },
      held, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace shell
