/*
 * Reads and changes one GtkWindow for the record code and lists the display's monitors, converting
 * between GTK's logical pixels and the physical ones that records hold. Sizes read are multiplied
 * by the scale factor, while places and sizes being set are divided through to_logical. The factor
 * is asked for on every call, so a changed scale is picked up by the next one. A control comes
 * only from of(), which checks the thread and the window once; the later calls rely on that.
 */
#include "shell/facilities/window_state/gtk_window_control.h"

#include <algorithm>
#include <cstdint>

#include "shell/core/main_thread.h"
#include "shell/window/outer_frame.h"
#include "shell/window/user_fullscreen.h"

namespace shell::window_state {
namespace {

// X11 carries coordinates and sizes in 16 bits; anything beyond would wrap on the wire.
constexpr std::int64_t kMaxCoordinate = G_MAXINT16;
constexpr std::int64_t kMinCoordinate = G_MININT16;

// Takes 64 bits so that both a signed coordinate and a full 32-bit unsigned size fit before
// clamping. `scale` must not be zero; scale() guarantees at least 1.
int to_logical(std::int64_t physical, int scale, std::int64_t low, std::int64_t high) {
  // Rounds toward negative infinity, so a place left of the origin stays left of it.
  std::int64_t logical = physical / scale;
  // C++ division truncates toward zero, so only a negative value with a remainder needs the step
  // down: at scale 2, -3 divides to -1 and becomes -2, while -4 stays at -2.
  if (physical % scale != 0 && physical < 0) --logical;
  return static_cast<int>(std::clamp(logical, low, high));
}

}  // namespace

std::optional<GtkWindowControl> GtkWindowControl::of(GtkWindow* window) {
  assert_main_thread();
  if (!window || gtk_widget_in_destruction(GTK_WIDGET(window))) return std::nullopt;
  return GtkWindowControl(window);
}

int GtkWindowControl::scale() const { return std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(window_))); }

bool GtkWindowControl::has_state(GdkWindowState state) const {
  // An unrealized window has no state of its own yet: it is neither minimized nor full-screen.
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  return gdk_window && (gdk_window_get_state(gdk_window) & state) != 0;
}

bool GtkWindowControl::is_maximized() const { return gtk_window_is_maximized(window_) != FALSE; }
bool GtkWindowControl::is_minimized() const { return has_state(GDK_WINDOW_STATE_ICONIFIED); }
bool GtkWindowControl::is_fullscreen() const { return has_state(GDK_WINDOW_STATE_FULLSCREEN); }
// The qualifier is needed: inside the class the plain name finds this member, which takes no
// argument.
bool GtkWindowControl::is_user_fullscreen() const { return shell::is_user_fullscreen(window_); }
bool GtkWindowControl::is_decorated() const { return gtk_window_get_decorated(window_) != FALSE; }
bool GtkWindowControl::is_visible() const { return gtk_widget_get_visible(GTK_WIDGET(window_)) != FALSE; }

Size GtkWindowControl::inner_size() const {
  int width = 0, height = 0;
  gtk_window_get_size(window_, &width, &height);
  const auto s = static_cast<std::uint32_t>(scale());
  // Negative lengths are raised to 0 before the cast, which would otherwise turn them into huge
  // unsigned sizes.
  return Size{static_cast<std::uint32_t>(std::max(width, 0)) * s, static_cast<std::uint32_t>(std::max(height, 0)) * s};
}

Position GtkWindowControl::outer_position() const {
  const OuterFrame frame = outer_frame(window_);
  return Position{frame.x, frame.y};
}

void GtkWindowControl::set_decorated(bool decorated) { gtk_window_set_decorated(window_, decorated); }

void GtkWindowControl::set_outer_position(Position position) {
  const int s = scale();
  gtk_window_move(window_, to_logical(position.x, s, kMinCoordinate, kMaxCoordinate),
                  to_logical(position.y, s, kMinCoordinate, kMaxCoordinate));
}

void GtkWindowControl::set_inner_size(Size size) {
  const int s = scale();
  const int width = to_logical(size.width, s, 0, kMaxCoordinate);
  // Rounding down can reach zero from a non-zero size: 1 physical pixel at scale 2 becomes 0, and
  // the resize below is then skipped.
  const int height = to_logical(size.height, s, 0, kMaxCoordinate);
  // GTK refuses a side of zero; such a size leaves the window as it is.
  if (width > 0 && height > 0) gtk_window_resize(window_, width, height);
}

void GtkWindowControl::maximize() { gtk_window_maximize(window_); }

void GtkWindowControl::set_fullscreen(bool fullscreen) {
  if (fullscreen)
    enter_user_fullscreen(window_);  // the user's from the last run
  else
    gtk_window_unfullscreen(window_);
}

void GtkWindowControl::show_and_focus() {
  gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_window_present(window_);
}

std::vector<MonitorArea> GdkMonitorLayout::monitors() const {
  assert_main_thread();
  std::vector<MonitorArea> areas;
  const int count = gdk_display_get_n_monitors(display_);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display_, i);
    if (!monitor) continue;
    GdkRectangle geometry{};
    gdk_monitor_get_geometry(monitor, &geometry);
    GdkRectangle work{};
    gdk_monitor_get_workarea(monitor, &work);
    // Each monitor is converted with its own factor, origin included: 1920x1080 at scale 2 is
    // stored as 3840x2160. Of the work area only the size is kept.
    const int s = std::max(1, gdk_monitor_get_scale_factor(monitor));
    const auto physical = [s](int length) { return static_cast<std::uint32_t>(std::max(length, 0) * s); };
    areas.push_back({Position{geometry.x * s, geometry.y * s},
                     Size{physical(geometry.width), physical(geometry.height)},
                     Size{physical(work.width), physical(work.height)}});
  }
  return areas;
}

}  // namespace shell::window_state
