#pragma once

#include <gdk/gdk.h>

#include <optional>

#include "shell/facilities/window_state/window_control.h"

namespace shell::window_state {

// Where the window manager's frame around `window` is, in physical pixels, read from the frame
// window itself. Nothing when the window is not an X11 window or the server could not say.
//
// GDK's own answer is the client's place less the _NET_FRAME_EXTENTS property, and window
// managers change the two one after the other (openbox moves the client first when it
// maximizes): read between the two, it is a place the frame never had. The frame window is
// moved in one request, so it is always at the old place or at the new one.
std::optional<Position> x11_frame_origin(GdkWindow* window);

}  // namespace shell::window_state
