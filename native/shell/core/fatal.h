#pragma once

#include <string_view>

namespace shell {

// Status of every fatal stop, distinct from GTK's own 1 so a caller can tell them apart.
inline constexpr int kFatalExitStatus = 101;

// Writes `message` and a line end to standard error and ends the process with status 101.
// Atexit handlers are skipped: a half-started GTK/WebKit is in no state to run them.
[[noreturn]] void fatal(std::string_view message);

}  // namespace shell
