#pragma once

#include <gtk/gtk.h>

#include "shell/core/gobject_ref.h"
#include "shell/facilities/window_state/window_control.h"

namespace shell::window_state {

// A GtkWindow seen through WindowControl. GTK counts in logical pixels; everything here is
// converted with the window's scale factor so the records hold physical pixels. The position
// is the frame's top-left corner, which is where gtk_window_move puts it under GTK's default
// north-west gravity, so a saved place restores to the same spot. Main thread only.
class GtkWindowControl final : public WindowControl {
 public:
  explicit GtkWindowControl(GtkWindow* window) : window_(GRef<GtkWindow>::retain(window)) {}

  Result<bool> is_maximized() const override;
  Result<bool> is_minimized() const override;
  Result<bool> is_fullscreen() const override;
  Result<bool> is_decorated() const override;
  Result<bool> is_visible() const override;
  Result<Size> inner_size() const override;
  Result<Position> outer_position() const override;

  Status set_decorated(bool decorated) override;
  Status set_outer_position(Position position) override;
  Status set_inner_size(Size size) override;
  Status maximize() override;
  Status set_fullscreen(bool fullscreen) override;
  Status show_and_focus() override;

 private:
  bool gone() const;
  int scale() const;
  bool has_state(GdkWindowState state) const;

  GRef<GtkWindow> window_;
};

// The monitors of a GDK display, each at its whole area and work area in physical pixels.
class GdkMonitorLayout final : public MonitorLayout {
 public:
  explicit GdkMonitorLayout(GdkDisplay* display) : display_(GRef<GdkDisplay>::retain(display)) {}
  Result<std::vector<MonitorArea>> monitors() const override;

 private:
  GRef<GdkDisplay> display_;
};

}  // namespace shell::window_state
