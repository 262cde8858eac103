#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "shell/core/result.h"
#include "shell/facilities/window_state/aspects.h"
#include "shell/facilities/window_state/record.h"
#include "shell/facilities/window_state/window_control.h"

namespace shell::window_state {

// The records of every window for one run, with the rules that keep them true to the
// windows. One lock guards the records. A second one, the restore guard, is held for the
// whole of a restore; tracking only tries it and lets the event pass when it is taken, so
// what a restore does to a window is not recorded as the user's doing.
class RecordCache {
 public:
  // The live window with this label, or null when it has none (any more).
  using FindWindow = std::function<std::unique_ptr<WindowControl>(std::string_view label)>;
  using WriteRecords = std::function<Status(const RecordMap&)>;

  explicit RecordCache(RecordMap records = {}) : records_(std::move(records)) {}

  // A new window: a saved record (one that is not the default) is applied to it; without
  // one, the window's present state becomes its record.
  void restore(std::string_view label, WindowControl& window, const MonitorLayout& layout, WindowAspects aspects);
  // Gives the label a default record unless it has one.
  void ensure_record(std::string_view label);

  // The window's frame is now at `position` / its inner size is now `size`. Neither counts
  // while the window is minimized or in full screen; a size does not count while it is
  // maximized either, so the record keeps the geometry to come back to.
  void window_moved(std::string_view label, const WindowControl& window, Position position, WindowAspects aspects);
  void window_resized(std::string_view label, const WindowControl& window, Size size, WindowAspects aspects);
  // The last moment the window can still be asked for its state.
  void close_requested(std::string_view label, const WindowControl& window, WindowAspects aspects);

  // Refreshes the record of every live window, then hands all records to `write`, under the
  // lock.
  Status save(const FindWindow& find_window, WindowAspects aspects, const WriteRecords& write);

  std::optional<WindowRecord> record(std::string_view label) const;

 private:
  // Held while a tracked event is recorded; nothing when a restore is under way.
  std::unique_lock<std::mutex> try_tracking_guard();

  mutable std::mutex records_mutex_;
  RecordMap records_;
  std::mutex restore_guard_;
};

}  // namespace shell::window_state
