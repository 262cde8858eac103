#pragma once

// Where GLib, GTK, WebKit or GIO call into our code: signal handlers, the packaged-page
// scheme's callback, D-Bus method handlers, main-loop and pool tasks. An exception must never
// unwind through their C frames, so each such entry runs its body through `guard_c_entry`,
// which catches whatever escapes, reports it and answers the entry's fallback instead.

#include <utility>

namespace shell {

// Reports the exception being handled, which reached the C entry `where`. In the builds with
// checks (checks/checks.h) it stops the process: an escape is a bug of ours and must fail its
// test. Elsewhere it goes to GLib's log (shown with G_MESSAGES_DEBUG) and the program goes on.
// Call it only inside a catch block.
void report_escaped_exception(const char* where) noexcept;

template <typename R, typename F>
R guard_c_entry(const char* where, R fallback, F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (...) {
    report_escaped_exception(where);
    return fallback;
  }
}

template <typename F>
void guard_c_entry(const char* where, F&& body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (...) {
    report_escaped_exception(where);
  }
}

}  // namespace shell
