#pragma once

#include <gtk/gtk.h>

namespace shell {

// The window manager's frame around a window: its top-left corner in desktop coordinates and
// its size, in physical pixels. The window's saved place and a page's outer_position and
// outer_size questions all read it here, so they agree.
struct OuterFrame {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Main thread. Once the window is mapped on X11, the frame window itself, as the X server has
// it. GDK's own answer is the client's place less the _NET_FRAME_EXTENTS property, and window
// managers change the two one after the other (openbox moves the client first when it
// maximizes): read between the two, it is a place the frame never had. The frame window is
// moved in one request, so it is always at the old place or at the new one.
// Before that (or elsewhere), where GTK will ask the window manager to put the frame, with
// GDK's idea of its size.
OuterFrame outer_frame(GtkWindow* window);

}  // namespace shell
