#pragma once

// A window and a monitor layout that live in memory, so the rules for restoring and tracking
// can be watched without a window system.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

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

using shell::Result;
using shell::Status;
using shell::window_state::MonitorArea;
using shell::window_state::MonitorLayout;
using shell::window_state::Position;
using shell::window_state::Size;
using shell::window_state::WindowControl;

class FakeWindow final : public WindowControl {
 public:
  // The window's state as its queries answer.
  bool maximized = false;
  bool minimized = false;
  bool fullscreen = false;
  bool decorated = true;
  bool visible = false;
  Size size{1280, 800};
  Position position{320, 140};

  // The query or operation (by its name below) that fails, if any.
  std::string failing;
  // Every operation carried out, in order, as "name" or "name(arguments)".
  std::vector<std::string> operations;
  // Called after each operation, as a window system reporting back at once would.
  std::function<void(const std::string& operation)> after_operation;

  Result<bool> is_maximized() const override { return answer("is_maximized", maximized); }
  Result<bool> is_minimized() const override { return answer("is_minimized", minimized); }
  Result<bool> is_fullscreen() const override { return answer("is_fullscreen", fullscreen); }
  Result<bool> is_decorated() const override { return answer("is_decorated", decorated); }
  Result<bool> is_visible() const override { return answer("is_visible", visible); }
  Result<Size> inner_size() const override { return answer("inner_size", size); }
  Result<Position> outer_position() const override { return answer("outer_position", position); }

  Status set_decorated(bool on) override { return operation("set_decorated", on ? "true" : "false"); }
  Status set_outer_position(Position p) override {
    return operation("set_outer_position", std::to_string(p.x) + "," + std::to_string(p.y));
  }
  Status set_inner_size(Size s) override {
    return operation("set_inner_size", std::to_string(s.width) + "," + std::to_string(s.height));
  }
  Status maximize() override { return operation("maximize", ""); }
  Status set_fullscreen(bool on) override { return operation("set_fullscreen", on ? "true" : "false"); }
  Status show_and_focus() override { return operation("show_and_focus", ""); }

 private:
  template <typename T>
  Result<T> answer(const std::string& name, T value) const {
    if (failing == name) return shell::fail(name + " failed");
    return value;
  }

  Status operation(const std::string& name, const std::string& arguments) {
    if (failing == name) return shell::fail(name + " failed");
    const std::string done = arguments.empty() ? name : name + "(" + arguments + ")";
    operations.push_back(done);
    if (after_operation) after_operation(done);
    return {};
  }
};

class FakeMonitors final : public MonitorLayout {
 public:
  FakeMonitors(std::vector<MonitorArea> areas) : areas_(std::move(areas)) {}
  bool failing = false;

  Result<std::vector<MonitorArea>> monitors() const override {
    if (failing) return shell::fail("no monitors");
    return areas_;
  }

 private:
  std::vector<MonitorArea> areas_;
};

inline const MonitorArea kFullHd{{0, 0}, {1920, 1080}};

}  // namespace window_state_test
