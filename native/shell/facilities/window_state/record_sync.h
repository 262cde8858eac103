#pragma once

#include <optional>
#include <span>

#include "shell/facilities/window_state/aspects.h"
#include "shell/facilities/window_state/record.h"
#include "shell/facilities/window_state/window_control.h"

namespace shell::window_state {

// Whether a corner of the record's rectangle (x, y, width, height) lies on one of the
// monitors. The corners are computed in 32-bit signed arithmetic, as a window system would.
bool has_corner_on_monitor(const WindowRecord& record, std::span<const MonitorArea> monitors);

// The largest inner size a restored window may take: the work area of the monitor its saved
// rectangle has a corner on, or, where the window system will place it, the smallest work
// area of all, so that it fits wherever it lands. Nothing when there is no monitor.
std::optional<Size> size_limit(const WindowRecord& record, std::span<const MonitorArea> monitors);

// Puts the window in the record's state for the aspects: decorations, position (only when the
// record's rectangle touches a connected monitor; the place before maximizing when it was
// maximized), size (held to the size limit, for a record saved on a larger screen or at a
// smaller scale), maximized, full-screen, visibility.
void apply_record(const WindowRecord& record, WindowControl& window, const MonitorLayout& layout,
                  WindowAspects aspects);

// A default record with the window's present state filled in for the aspects.
WindowRecord read_window_state(const WindowControl& window, WindowAspects aspects);

// Brings `record` up to date from the live window for the aspects. Size and position are
// left alone while the window is minimized or in full screen, and its size while it is
// maximized, so they keep its normal geometry; a size with a zero side is not taken.
void refresh_record(WindowRecord& record, const WindowControl& window, WindowAspects aspects);

// The window's frame is at `position`: a new place is a move, and the place before it is the
// previous one (which a maximized record comes back to). False when it was there already.
bool record_move(WindowRecord& record, Position position);

}  // namespace shell::window_state
