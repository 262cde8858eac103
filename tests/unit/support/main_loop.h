#pragma once

// Turns the default main context, as the program's main loop would, until `done` holds or ten
// seconds have passed; answers whether it holds.

#include <glib.h>

#include <functional>

namespace test_support {

inline bool run_until(const std::function<bool()>& done) {
  const gint64 deadline = g_get_monotonic_time() + gint64{10} * G_USEC_PER_SEC;
  while (!done() && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(100);
  }
  return done();
}

}  // namespace test_support
