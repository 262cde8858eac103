#pragma once

// A window and a monitor layout that live in memory, so the rules for restoring and tracking
// can be watched without a window system.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/facilities/window_state/aspects.h"
#include "shell/facilities/window_state/record.h"
#include "shell/facilities/window_state/window_control.h"

namespace shell::window_state {

inline void PrintTo(const WindowRecord& r, std::ostream* out) {
  *out << "{" << r.width << "x" << r.height << " at " << r.x << "," << r.y << " prev " << r.prev_x << "," << r.prev_y
       << (r.maximized ? " maximized" : "") << (r.visible ? " visible" : " hidden")
       << (r.decorated ? " decorated" : " undecorated") << (r.fullscreen ? " fullscreen" : "") << "}";
}

}  // namespace shell::window_state

namespace window_state_test {

using shell::window_state::MonitorArea;
using shell::window_state::MonitorLayout;
using shell::window_state::Position;
using shell::window_state::Size;
using shell::window_state::WindowControl;

// What the program itself keeps of a window: all but whether it is shown.
inline constexpr shell::window_state::WindowAspects kProgramAspects =
    shell::window_state::WindowAspects::all().without(shell::window_state::Aspect::Visible);

class FakeWindow final : public WindowControl {
 public:
  // The window's state as its queries answer.
  bool maximized = false;
  bool minimized = false;
  bool fullscreen = false;  // the user's
  bool page_fullscreen = false;
  bool decorated = true;
  bool visible = false;
  Size size{1280, 800};
  Position position{320, 140};

  // Every operation carried out, in order, as "name" or "name(arguments)".
  std::vector<std::string> operations;
  // Called after each operation, as a window system reporting back at once would.
  std::function<void(const std::string& operation)> after_operation;

  bool is_maximized() const override { return maximized; }
  bool is_minimized() const override { return minimized; }
  bool is_fullscreen() const override { return fullscreen || page_fullscreen; }
  bool is_user_fullscreen() const override { return fullscreen; }
  bool is_decorated() const override { return decorated; }
  bool is_visible() const override { return visible; }
  Size inner_size() const override { return size; }
  Position outer_position() const override { return position; }

  void set_decorated(bool on) override { operation("set_decorated", on ? "true" : "false"); }
  void set_outer_position(Position p) override {
    operation("set_outer_position", std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void set_inner_size(Size s) override {
    operation("set_inner_size", std::to_string(s.width) + "," + std::to_string(s.height));
  }
  void maximize() override { operation("maximize", ""); }
  void set_fullscreen(bool on) override { operation("set_fullscreen", on ? "true" : "false"); }
  void show_and_focus() override { operation("show_and_focus", ""); }

 private:
  void operation(const std::string& name, const std::string& arguments) {
    const std::string done = arguments.empty() ? name : name + "(" + arguments + ")";
    operations.push_back(done);
    if (after_operation) after_operation(done);
  }
};

class FakeMonitors final : public MonitorLayout {
 public:
  FakeMonitors(std::vector<MonitorArea> areas) : areas_(std::move(areas)) {}
  std::vector<MonitorArea> monitors() const override { return areas_; }

 private:
  std::vector<MonitorArea> areas_;
};

inline const MonitorArea kFullHd{{0, 0}, {1920, 1080}};

}  // namespace window_state_test
