#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/window/window.h"

namespace shell {

namespace detail {
struct WindowInstance;
}

// The application's open windows, found by label. Lookups come from any thread (a hand-off
// arrives on the bus's own thread); windows are added and removed on the main thread.
class WindowRegistry {
 public:
  void add(std::shared_ptr<detail::WindowInstance> window);
  // Forgets `gone`; true when no window is left.
  bool remove(const detail::WindowInstance& gone);

  // The first window with this label, in the order they were added.
  std::optional<WindowHandle> find(std::string_view label) const;
  std::vector<std::string> labels() const;
  std::vector<WindowHandle> all() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<detail::WindowInstance>> windows_;
};

}  // namespace shell
