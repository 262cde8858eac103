#pragma once

#include <gtk/gtk.h>

#include <optional>

namespace shell {

struct Extent {
  int width = 0;
  int height = 0;
  bool operator==(const Extent&) const = default;
};

// Room kept free around a new window for the window manager's title bar and borders, which
// are not known before the window is shown; logical pixels.
inline constexpr Extent kFrameAllowance{16, 48};

// `wanted` as it is when it fits in `room`; otherwise made smaller, keeping its aspect, until
// it does. A room without width or height leaves it as it is.
Extent fit_within(Extent wanted, Extent room);

// A minimum size made to fit `room` the same way; a side of zero (no minimum) stays zero and
// the other is held to the room. Never larger than `size`, the size the window opens at.
Extent fit_minimum_within(Extent minimum, Extent room, Extent size);

// The room a window about to open has on its monitor: the monitor's work area (panels and
// docks left out) less the frame allowance, in GTK's logical pixels. The monitor is the one
// at `point` when given, else the one under the pointer, where a centred window opens.
std::optional<Extent> room_on_monitor(GtkWindow* window, std::optional<GdkPoint> point);

}  // namespace shell
