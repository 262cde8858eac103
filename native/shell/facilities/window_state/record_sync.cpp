/*
 * Carries state between a WindowRecord and a live window in both directions. apply_record puts a
 * saved record onto a window, read_window_state makes a fresh record from one, and record_move and
 * refresh_record bring an existing record up to date. Aspects that are not asked for are left
 * alone on either side. Nothing here locks; RecordCache calls these functions while holding its
 * records lock.
 */
#include "shell/facilities/window_state/record_sync.h"

#include <algorithm>
#include <array>
#include <vector>

namespace shell::window_state {
namespace {

// x + width as the window system's 32-bit coordinates would hold it: wrapping, never undefined.
std::int32_t add_wrapping(std::int32_t origin, std::uint32_t length) {
  // Unsigned addition wraps by definition, where signed overflow would be undefined: -100 plus 800
  // gives 700, and 2147483647 plus 1 gives -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(origin) + length);
}

// The right and bottom edges are exclusive, so adjoining monitors never share a point: one 1920
// wide at 0 holds x 1919 but not 1920. The 64-bit sums cannot overflow.
bool contains(const MonitorArea& monitor, Position point) {
  const std::int64_t left = monitor.origin.x;
  const std::int64_t top = monitor.origin.y;
  return left <= point.x && point.x < left + monitor.size.width && top <= point.y &&
         point.y < top + monitor.size.height;
}

std::array<Position, 4> corners_of(const WindowRecord& record) {
  const std::int32_t right = add_wrapping(record.x, record.width);
  const std::int32_t bottom = add_wrapping(record.y, record.height);
  return {Position{record.x, record.y}, Position{right, record.y}, Position{record.x, bottom}, Position{right, bottom}};
}

Size work_size_of(const MonitorArea& monitor) { return monitor.work_size.value_or(monitor.size); }

}  // namespace

bool has_corner_on_monitor(const WindowRecord& record, std::span<const MonitorArea> monitors) {
  for (const auto& monitor : monitors)
    for (const auto& corner : corners_of(record))
      if (contains(monitor, corner)) return true;
  return false;
}

// The first monitor in layout order that holds a corner sets the limit. If none does, each side
// takes its own minimum: work areas of 1920x1040 and 1280x1400 give 1280x1040. Without monitors
// there is no limit.
std::optional<Size> size_limit(const WindowRecord& record, std::span<const MonitorArea> monitors) {
  for (const auto& monitor : monitors)
    for (const auto& corner : corners_of(record))
      if (contains(monitor, corner)) return work_size_of(monitor);
  std::optional<Size> smallest;
  for (const auto& monitor : monitors) {
    const Size work = work_size_of(monitor);
    if (!smallest) smallest = work;
    smallest->width = std::min(smallest->width, work.width);
    smallest->height = std::min(smallest->height, work.height);
  }
  return smallest;
}

// Place and size are set before maximizing, so the window has normal geometry to return to, and
// showing comes last, so it appears in its restored state. A maximized record's x and y are the
// maximized place, hence the previous one is used. Decorations and full screen are set either way,
// whereas a false `maximized` or `visible` leaves the window as it is.
void apply_record(const WindowRecord& record, WindowControl& window, const MonitorLayout& layout,
                  WindowAspects aspects) {
  if (aspects.has(Aspect::Decorations)) window.set_decorated(record.decorated);
  std::vector<MonitorArea> monitors;
  if (aspects.has(Aspect::Position) || aspects.has(Aspect::Size)) monitors = layout.monitors();
  // A place on no connected monitor would hide the window; the window system picks one.
  if (aspects.has(Aspect::Position) && has_corner_on_monitor(record, monitors))
    window.set_outer_position(record.maximized ? Position{record.prev_x, record.prev_y} : Position{record.x, record.y});
  if (aspects.has(Aspect::Size)) {
    Size size{record.width, record.height};
    if (const auto limit = size_limit(record, monitors)) {
      size.width = std::min(size.width, limit->width);
      size.height = std::min(size.height, limit->height);
    }
    window.set_inner_size(size);
  }
  if (aspects.has(Aspect::Maximized) && record.maximized) window.maximize();
  if (aspects.has(Aspect::Fullscreen)) window.set_fullscreen(record.fullscreen);
  if (aspects.has(Aspect::Visible) && record.visible) window.show_and_focus();
}

namespace {

// The four states, each for its aspect.
void read_states(WindowRecord& record, const WindowControl& window, WindowAspects aspects) {
  if (aspects.has(Aspect::Maximized)) record.maximized = window.is_maximized();
  // Only full screen counted as the user's is remembered; the geometry checks in refresh_record
  // ask is_fullscreen() instead.
  if (aspects.has(Aspect::Fullscreen)) record.fullscreen = window.is_user_fullscreen();
  if (aspects.has(Aspect::Decorations)) record.decorated = window.is_decorated();
  if (aspects.has(Aspect::Visible)) record.visible = window.is_visible();
}

void read_position(WindowRecord& record, const WindowControl& window) {
  const Position place = window.outer_position();
  record.x = place.x;
  record.y = place.y;
}

}  // namespace

WindowRecord read_window_state(const WindowControl& window, WindowAspects aspects) {
  // Fields of aspects not asked for keep their defaults, and the previous place stays 0,0 until
  // record_move fills it.
  WindowRecord record;
  if (aspects.has(Aspect::Size)) {
    const Size size = window.inner_size();
    record.width = size.width;
    record.height = size.height;
  }
  if (aspects.has(Aspect::Position)) read_position(record, window);
  read_states(record, window, aspects);
  return record;
}

// A move from 100,80 to 0,0 leaves 100,80 as the previous place. A repeated report of 0,0 must
// change nothing, or it would overwrite that with 0,0.
bool record_move(WindowRecord& record, Position position) {
  if (record.x == position.x && record.y == position.y) return false;
  record.prev_x = record.x;
  record.prev_y = record.y;
  record.x = position.x;
  record.y = position.y;
  return true;
}

void refresh_record(WindowRecord& record, const WindowControl& window, WindowAspects aspects) {
  // Read before the early returns below, so the states are current even when the geometry is kept.
  read_states(record, window, aspects);
  // A minimized or full-screen window keeps the geometry it will come back to; a maximized one
  // its size. Its place is the maximized one, the normal place the previous: had the move that
  // maximizing made gone by unseen (the window manager's frame not there yet when it was told),
  // it is seen now.
  if (window.is_minimized() || window.is_fullscreen()) return;
  if (window.is_maximized()) {
    if (aspects.has(Aspect::Position)) record_move(record, window.outer_position());
    return;
  }
  if (aspects.has(Aspect::Size)) {
    const Size size = window.inner_size();
    // An empty size keeps the last usable one in the record.
    if (size.width > 0 && size.height > 0) {
      record.width = size.width;
      record.height = size.height;
    }
  }
  // Overwrites the place without touching the previous one, unlike record_move.
  if (aspects.has(Aspect::Position)) read_position(record, window);
}

}  // namespace shell::window_state
