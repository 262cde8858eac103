/*
 * Holds the windows in one vector behind one mutex. Each lookup builds its handles or label copies
 * under the lock, so callers go on with a snapshot that later additions and removals do not
 * change.
 */
#include "shell/window/window_registry.h"

#include <algorithm>

#include "shell/window/window_instance.h"

namespace shell {

void WindowRegistry::add(std::shared_ptr<detail::WindowInstance> window) {
  std::lock_guard lock(mutex_);
  windows_.push_back(std::move(window));
}

bool WindowRegistry::remove(const detail::WindowInstance& gone) {
  std::lock_guard lock(mutex_);
  // Matched by address, not label: another window with the same label stays, and an unlisted one
  // changes nothing.
  std::erase_if(windows_, [&](const auto& w) { return w.get() == &gone; });
  return windows_.empty();
}

std::optional<WindowHandle> WindowRegistry::find(std::string_view label) const {
  std::lock_guard lock(mutex_);
  for (const auto& w : windows_)
    if (w->label == label) return WindowHandle(w);
  return std::nullopt;
}

std::vector<std::string> WindowRegistry::labels() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> labels;
  for (const auto& w : windows_) labels.push_back(w->label);
  return labels;
}

std::vector<WindowHandle> WindowRegistry::all() const {
  std::lock_guard lock(mutex_);
  return {windows_.begin(), windows_.end()};
}

}  // namespace shell
