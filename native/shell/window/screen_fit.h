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

// The minimum that goes with a size made smaller: `wanted` is the size the window was meant to
// have, `fitted` what fit_within made of it in `room`. Each side of `minimum` is made smaller
// by the same factor as that side of the size, so the minimum keeps its proportion to the size
// (a window that had room to shrink still has it), and it is never larger than `fitted` nor
// than `room`. A side of zero (no minimum) stays zero.
Extent fit_minimum_within(Extent minimum, Extent wanted, Extent fitted, Extent room);

// The room a window about to open has on its monitor: the monitor's work area (panels and
// docks left out) less the frame allowance, in GTK's logical pixels. The monitor is the one
// at `point` when given, else the one under the pointer, where a centred window opens.
std::optional<Extent> room_on_monitor(GtkWindow* window, std::optional<GdkPoint> point);

}  // namespace shell
