#pragma once

#include <string_view>

#include "shell/core/result.h"

namespace shell {

class AppHandle;
class WindowHandle;

// A piece of the application with a life of its own (single instance, window state, ...).
// Facilities are set up in the order they were registered, while the application is built
// and before the event loop runs; a set-up error fails the start.
class Facility {
 public:
  virtual ~Facility() = default;

  virtual std::string_view name() const = 0;

  virtual Status setup(const AppHandle&) { return {}; }
  // Main thread, right after a window and its web view exist and before it is shown.
  virtual void window_created(const AppHandle&, const WindowHandle&) {}
  // Main thread, once, when the application's last window has gone and the loop stops.
  virtual void exiting(const AppHandle&) {}
};

}  // namespace shell
