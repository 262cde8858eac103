#include "shell/core/main_thread_timer.h"

#include <glib.h>

namespace shell {

void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> task) {
  auto* held = new std::function<void()>(std::move(task));
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(delay.count() > 0 ? delay.count() : 0),
      [](gpointer data) -> gboolean {
        try {
          (*static_cast<std::function<void()>*>(data))();
        } catch (...) {
          // An exception must not unwind through GLib's C frames; the task's work is lost.
        }
        return G_SOURCE_REMOVE;
      },
      held, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace shell
