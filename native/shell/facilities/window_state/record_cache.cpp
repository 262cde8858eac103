#include "shell/facilities/window_state/record_cache.h"

#include <string>

#include "shell/facilities/window_state/record_sync.h"

namespace shell::window_state {

void RecordCache::restore(std::string_view label, WindowControl& window, const MonitorLayout& layout,
                          WindowAspects aspects) {
  std::lock_guard guard(restore_guard_);
  std::lock_guard lock(records_mutex_);
  if (const auto found = records_.find(label); found != records_.end() && !is_default(found->second))
    return apply_record(found->second, window, layout, aspects);

  records_.insert_or_assign(std::string(label), read_window_state(window, aspects));
  if (aspects.has(Aspect::Visible)) window.show_and_focus();
}

void RecordCache::ensure_record(std::string_view label) {
  std::lock_guard lock(records_mutex_);
  if (!records_.contains(label)) records_.emplace(std::string(label), WindowRecord{});
}

std::unique_lock<std::mutex> RecordCache::try_tracking_guard() {
  // Kept while the event is recorded: a restore that starts meanwhile waits for it instead
  // of interleaving with it.
  return std::unique_lock(restore_guard_, std::try_to_lock);
}

void RecordCache::window_moved(std::string_view label, const WindowControl& window, Position position,
                               WindowAspects aspects) {
  if (!aspects.has(Aspect::Position)) return;
  const auto guard = try_tracking_guard();
  if (!guard.owns_lock() || window.is_minimized() || window.is_fullscreen()) return;
  std::lock_guard lock(records_mutex_);
  const auto found = records_.find(label);
  if (found == records_.end()) return;
  // The window system reports the place with every change of size too; only a new place is a
  // move, and a restored window arriving where its record says keeps its previous place.
  record_move(found->second, position);
}

void RecordCache::window_resized(std::string_view label, const WindowControl& window, Size size,
                                 WindowAspects aspects) {
  if (!aspects.has(Aspect::Size)) return;
  const auto guard = try_tracking_guard();
  if (!guard.owns_lock() || window.is_minimized() || window.is_maximized() || window.is_fullscreen()) return;
  std::lock_guard lock(records_mutex_);
  const auto found = records_.find(label);
  if (found == records_.end()) return;
  found->second.width = size.width;
  found->second.height = size.height;
}

void RecordCache::close_requested(std::string_view label, const WindowControl& window, WindowAspects aspects) {
  std::lock_guard lock(records_mutex_);
  const auto found = records_.find(label);
  if (found == records_.end()) return;
  refresh_record(found->second, window, aspects);
}

Status RecordCache::save(const FindWindow& find_window, WindowAspects aspects, const WriteRecords& write) {
  std::lock_guard lock(records_mutex_);
  for (auto& [label, record] : records_) {
    const auto window = find_window(label);
    if (!window) continue;  // a window of an earlier run, or one already closed: kept as it is
    refresh_record(record, *window, aspects);
  }
  return write(records_);
}

std::optional<WindowRecord> RecordCache::record(std::string_view label) const {
  std::lock_guard lock(records_mutex_);
  const auto found = records_.find(label);
  if (found == records_.end()) return std::nullopt;
  return found->second;
}

}  // namespace shell::window_state
