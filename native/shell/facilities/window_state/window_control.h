#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "shell/core/result.h"

namespace shell::window_state {

// Physical pixels throughout: what the window system shows, whatever the scale factor.
struct Position {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Position&) const = default;
};

struct Size {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const Size&) const = default;
};

// A monitor's whole area in desktop coordinates, panels and docks included, and the size of
// its work area, what the panels and docks leave free (the whole area where it is not known).
struct MonitorArea {
  Position origin;
  Size size;
  std::optional<Size> work_size;
};

// A window as saving and restoring see it. Every query and operation may fail (the window
// may be gone); the caller stops at the first failure.
class WindowControl {
 public:
  virtual ~WindowControl() = default;

  virtual Result<bool> is_maximized() const = 0;
  virtual Result<bool> is_minimized() const = 0;
  virtual Result<bool> is_fullscreen() const = 0;
  virtual Result<bool> is_decorated() const = 0;
  virtual Result<bool> is_visible() const = 0;
  virtual Result<Size> inner_size() const = 0;
  virtual Result<Position> outer_position() const = 0;

  virtual Status set_decorated(bool decorated) = 0;
  virtual Status set_outer_position(Position position) = 0;
  virtual Status set_inner_size(Size size) = 0;
  virtual Status maximize() = 0;
  virtual Status set_fullscreen(bool fullscreen) = 0;
  virtual Status show_and_focus() = 0;
};

// The monitors connected now.
class MonitorLayout {
 public:
  virtual ~MonitorLayout() = default;
  virtual Result<std::vector<MonitorArea>> monitors() const = 0;
};

}  // namespace shell::window_state
