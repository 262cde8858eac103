#pragma once

#include <gtk/gtk.h>

#include <optional>

#include "shell/facilities/window_state/window_control.h"

namespace shell::window_state {

// A GtkWindow seen through WindowControl. GTK counts in logical pixels; everything here is
// converted with the window's scale factor so the records hold physical pixels. The position
// is the frame's top-left corner (window/outer_frame.h), which is where gtk_window_move puts
// it under GTK's default north-west gravity, so a saved place restores to the same spot. Main
// thread only, for the length of one operation.
class GtkWindowControl final : public WindowControl {
 public:
  // Nothing when the window is gone or going.
  static std::optional<GtkWindowControl> of(GtkWindow* window);

  bool is_maximized() const override;
  bool is_minimized() const override;
  bool is_fullscreen() const override;
  bool is_user_fullscreen() const override;
  bool is_decorated() const override;
  bool is_visible() const override;
  Size inner_size() const override;
  Position outer_position() const override;

  void set_decorated(bool decorated) override;
  void set_outer_position(Position position) override;
  void set_inner_size(Size size) override;
  void maximize() override;
  void set_fullscreen(bool fullscreen) override;
  void show_and_focus() override;

 private:
  explicit GtkWindowControl(GtkWindow* window) : window_(window) {}
  int scale() const;
  bool has_state(GdkWindowState state) const;

  GtkWindow* window_;  // GTK's, alive for the operation
};

// The monitors of a GDK display, each at its whole area and work area in physical pixels.
class GdkMonitorLayout final : public MonitorLayout {
 public:
  explicit GdkMonitorLayout(GdkDisplay* display) : display_(display) {}
  std::vector<MonitorArea> monitors() const override;

 private:
  GdkDisplay* display_;  // GDK's, alive for the whole run
};

}  // namespace shell::window_state
