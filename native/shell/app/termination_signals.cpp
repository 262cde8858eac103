#include "shell/app/termination_signals.h"

#include <glib-unix.h>

#include <csignal>

#include "shell/core/c_entry.h"
#include "shell/core/main_thread.h"

namespace shell {

void on_termination_signals(const std::function<void()>& end) {
  assert_main_thread();
  using End = std::function<void()>;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // GLib turns the signal into a main-loop event; the handler only ever runs there.
    g_unix_signal_add_full(
        G_PRIORITY_DEFAULT, signal,
        [](gpointer data) -> gboolean {
          guard_c_entry("the termination signals' handler", [data] { (*static_cast<End*>(data))(); });
          return G_SOURCE_CONTINUE;
        },
        new End(end), [](gpointer data) { delete static_cast<End*>(data); });
  }
}

}  // namespace shell
