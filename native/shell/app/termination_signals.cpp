#include "shell/app/termination_signals.h"

#include <glib-unix.h>

#include <csignal>

#include "shell/core/c_entry.h"
#include "shell/core/main_thread.h"

namespace shell {
namespace {

struct Termination {
  bool caught = false;
  bool pending = false;  // a signal came before anyone was there to end
  std::function<void()> end;
};

Termination& termination() {
  static auto* state = new Termination;  // the signals are caught for the rest of the process
  return *state;
}

gboolean heard(gpointer) {
  guard_c_entry("the termination signals' handler", [] {
    Termination& t = termination();
    if (t.end)
      t.end();
    else
      t.pending = true;
  });
  return G_SOURCE_CONTINUE;
}

}  // namespace

void catch_termination_signals() {
  Termination& t = termination();
  if (t.caught) return;
  t.caught = true;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal, heard, nullptr);
}

void on_termination_signals(std::function<void()> end) {
  assert_main_thread();
  catch_termination_signals();
  Termination& t = termination();
  t.end = std::move(end);
  if (t.pending) {
    t.pending = false;
    post_to_main(t.end);
  }
}

}  // namespace shell
