/*
 * Works out how large a new window may open: room_on_monitor measures the space, fit_within
 * shrinks the wanted size into it, and fit_minimum_within then shrinks the minimum to match. The
 * two fitting functions are plain arithmetic and keep no state.
 */
#include "shell/window/screen_fit.h"

#include <algorithm>
#include <cstdint>

namespace shell {
namespace {

// Tries the given point, the pointer, the primary monitor and the first one in turn; null only
// when all of these fail.
GdkMonitor* monitor_for(GdkDisplay* display, std::optional<GdkPoint> point) {
  if (!point) {
    GdkPoint pointer{};
    if (GdkSeat* seat = gdk_display_get_default_seat(display))
      if (GdkDevice* device = gdk_seat_get_pointer(seat)) {
        gdk_device_get_position(device, nullptr, &pointer.x, &pointer.y);
        point = pointer;
      }
  }
  if (point)
    if (GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, point->x, point->y)) return monitor;
  if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) return primary;
  return gdk_display_get_n_monitors(display) > 0 ? gdk_display_get_monitor(display, 0) : nullptr;
}

}  // namespace

Extent fit_within(Extent wanted, Extent room) {
  if (room.width <= 0 || room.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
  if (wanted.width <= room.width && wanted.height <= room.height) return wanted;
  // In whole numbers: the side that meets the room's edge takes its length exactly, the other
  // is rounded down so that it never crosses it.
  const std::int64_t w = wanted.width, h = wanted.height;
  // Cross-multiplied to compare the aspects without fractions, in 64 bits so the products cannot
  // overflow. 1600x1200 in 1000x900 gives 1440000 >= 1200000, so width rules: 1000x750.
  if (w * room.height >= h * room.width) return Extent{room.width, std::max(1, static_cast<int>(h * room.width / w))};
  return Extent{std::max(1, static_cast<int>(w * room.height / h)), room.height};
}

// With wanted 1600x1200 fitted to 1000x750, a minimum of 800x600 becomes 500x375.
Extent fit_minimum_within(Extent minimum, Extent wanted, Extent fitted, Extent room) {
  // Rounded down, as fit_within rounds: never above the proportion, never below one pixel.
  const auto fit_side = [](int min, int wanted_side, int fitted_side, int room_side) {
    if (min <= 0) return min;
    int side = min;
    if (wanted_side > 0 && fitted_side < wanted_side)
      side = std::max(1, static_cast<int>(std::int64_t{min} * fitted_side / wanted_side));
    // Needed even without scaling, as the minimum may exceed the wanted size itself.
    if (fitted_side > 0) side = std::min(side, fitted_side);
    if (room_side > 0) side = std::min(side, room_side);
    return side;
  };
  return Extent{fit_side(minimum.width, wanted.width, fitted.width, room.width),
                fit_side(minimum.height, wanted.height, fitted.height, room.height)};
}

std::optional<Extent> room_on_monitor(GtkWindow* window, std::optional<GdkPoint> point) {
  GdkMonitor* monitor = monitor_for(gtk_widget_get_display(GTK_WIDGET(window)), point);
  if (!monitor) return std::nullopt;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  // A work area of 1920x1040 leaves 1904x992.
  return Extent{std::max(1, area.width - kFrameAllowance.width), std::max(1, area.height - kFrameAllowance.height)};
}

}  // namespace shell
