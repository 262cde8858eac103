#include "shell/facilities/window_state/record_sync.h"

#include <algorithm>
#include <array>
#include <vector>

namespace shell::window_state {
namespace {

// x + width as the window system's 32-bit coordinates would hold it: wrapping, never undefined.
std::int32_t add_wrapping(std::int32_t origin, std::uint32_t length) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(origin) + length);
}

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

Status apply_record(const WindowRecord& record, WindowControl& window, const MonitorLayout& layout,
                    WindowAspects aspects) {
  if (aspects.has(Aspect::Decorations)) {
    if (Status s = window.set_decorated(record.decorated); !s.has_value()) return s;
  }
  std::vector<MonitorArea> monitors;
  if (aspects.has(Aspect::Position) || aspects.has(Aspect::Size)) {
    auto listed = layout.monitors();
    if (!listed.has_value()) return fail(listed.error().message);
    monitors = std::move(listed.value());
  }
  if (aspects.has(Aspect::Position)) {
    // A place on no connected monitor would hide the window; the window system picks one.
    if (has_corner_on_monitor(record, monitors)) {
      const Position place = record.maximized ? Position{record.prev_x, record.prev_y} : Position{record.x, record.y};
      if (Status s = window.set_outer_position(place); !s.has_value()) return s;
    }
  }
  if (aspects.has(Aspect::Size)) {
    Size size{record.width, record.height};
    if (const auto limit = size_limit(record, monitors)) {
      size.width = std::min(size.width, limit->width);
      size.height = std::min(size.height, limit->height);
    }
    if (Status s = window.set_inner_size(size); !s.has_value()) return s;
  }
  if (aspects.has(Aspect::Maximized) && record.maximized) {
    if (Status s = window.maximize(); !s.has_value()) return s;
  }
  if (aspects.has(Aspect::Fullscreen)) {
    if (Status s = window.set_fullscreen(record.fullscreen); !s.has_value()) return s;
  }
  if (aspects.has(Aspect::Visible) && record.visible) return window.show_and_focus();
  return {};
}

Result<WindowRecord> read_window_state(const WindowControl& window, WindowAspects aspects) {
  WindowRecord record;
  if (aspects.has(Aspect::Size)) {
    auto size = window.inner_size();
    if (!size.has_value()) return fail(size.error().message);
    record.width = size.value().width;
    record.height = size.value().height;
  }
  if (aspects.has(Aspect::Position)) {
    auto position = window.outer_position();
    if (!position.has_value()) return fail(position.error().message);
    record.x = position.value().x;
    record.y = position.value().y;
  }
  if (aspects.has(Aspect::Maximized)) {
    auto maximized = window.is_maximized();
    if (!maximized.has_value()) return fail(maximized.error().message);
    record.maximized = maximized.value();
  }
  if (aspects.has(Aspect::Visible)) {
    auto visible = window.is_visible();
    if (!visible.has_value()) return fail(visible.error().message);
    record.visible = visible.value();
  }
  if (aspects.has(Aspect::Decorations)) {
    auto decorated = window.is_decorated();
    if (!decorated.has_value()) return fail(decorated.error().message);
    record.decorated = decorated.value();
  }
  if (aspects.has(Aspect::Fullscreen)) {
    auto fullscreen = window.is_fullscreen();
    if (!fullscreen.has_value()) return fail(fullscreen.error().message);
    record.fullscreen = fullscreen.value();
  }
  return record;
}

Status refresh_record(WindowRecord& record, const WindowControl& window, WindowAspects aspects) {
  const bool geometry = aspects.has(Aspect::Size) || aspects.has(Aspect::Position);
  bool maximized = false;
  bool minimized = false;
  if (geometry || aspects.has(Aspect::Maximized)) {
    auto answer = window.is_maximized();
    if (!answer.has_value()) return fail(answer.error().message);
    maximized = answer.value();
  }
  if (geometry) {
    auto answer = window.is_minimized();
    if (!answer.has_value()) return fail(answer.error().message);
    minimized = answer.value();
  }
  if (aspects.has(Aspect::Maximized)) record.maximized = maximized;
  if (aspects.has(Aspect::Fullscreen)) {
    auto fullscreen = window.is_fullscreen();
    if (!fullscreen.has_value()) return fail(fullscreen.error().message);
    record.fullscreen = fullscreen.value();
  }
  if (aspects.has(Aspect::Decorations)) {
    auto decorated = window.is_decorated();
    if (!decorated.has_value()) return fail(decorated.error().message);
    record.decorated = decorated.value();
  }
  if (aspects.has(Aspect::Visible)) {
    auto visible = window.is_visible();
    if (!visible.has_value()) return fail(visible.error().message);
    record.visible = visible.value();
  }
  const bool normal = !maximized && !minimized;
  if (aspects.has(Aspect::Size) && normal) {
    auto size = window.inner_size();
    if (!size.has_value()) return fail(size.error().message);
    if (size.value().width > 0 && size.value().height > 0) {
      record.width = size.value().width;
      record.height = size.value().height;
    }
  }
  if (aspects.has(Aspect::Position) && normal) {
    auto position = window.outer_position();
    if (!position.has_value()) return fail(position.error().message);
    record.x = position.value().x;
    record.y = position.value().y;
  }
  return {};
}

}  // namespace shell::window_state
