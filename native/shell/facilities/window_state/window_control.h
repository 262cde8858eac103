#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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

// A window as saving and restoring see it, while it is there: whoever holds one has checked
// that the window still exists, once, for the operation at hand (all of which run on the main
// thread, where the window cannot go in between).
class WindowControl {
 public:
  virtual ~WindowControl() = default;

  virtual bool is_maximized() const = 0;
  virtual bool is_minimized() const = 0;
  // Of either kind: the geometry of a window in full screen is the screen's, not one to keep.
  virtual bool is_fullscreen() const = 0;
  // The user's (F11, or theirs from the last run), not a page's: the only one that is kept.
  virtual bool is_user_fullscreen() const = 0;
  virtual bool is_decorated() const = 0;
  virtual bool is_visible() const = 0;
  virtual Size inner_size() const = 0;
  virtual Position outer_position() const = 0;

  virtual void set_decorated(bool decorated) = 0;
  virtual void set_outer_position(Position position) = 0;
  virtual void set_inner_size(Size size) = 0;
  virtual void maximize() = 0;
  // On: the user's full screen, brought back.
  virtual void set_fullscreen(bool fullscreen) = 0;
  virtual void show_and_focus() = 0;
};

// The monitors connected now.
class MonitorLayout {
 public:
  virtual ~MonitorLayout() = default;
  virtual std::vector<MonitorArea> monitors() const = 0;
};

}  // namespace shell::window_state
