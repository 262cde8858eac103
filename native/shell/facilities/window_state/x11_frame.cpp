#include "shell/facilities/window_state/x11_frame.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace shell::window_state {

std::optional<Position> x11_frame_origin(GdkWindow* window) {
#ifdef GDK_WINDOWING_X11
  if (!window || !GDK_IS_X11_WINDOW(window)) return std::nullopt;
  GdkDisplay* display = gdk_window_get_display(window);
  Display* xdisplay = GDK_WINDOW_XDISPLAY(window);

  // The window is gone or reparented any time; the server's errors are ours to swallow.
  gdk_x11_display_error_trap_push(display);
  ::Window top = GDK_WINDOW_XID(window);
  bool found = false;
  for (int depth = 0; depth < 32 && !found; ++depth) {
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(xdisplay, top, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    // The frame is the ancestor that is a child of the root; without a reparenting window
    // manager, that is the window itself.
    if (parent == root || parent == 0) {
      found = true;
      break;
    }
    top = parent;
  }
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  ::Window root = 0;
  const bool placed = found && XGetGeometry(xdisplay, top, &root, &x, &y, &width, &height, &border, &depth);
  if (gdk_x11_display_error_trap_pop(display) != 0 || !placed) return std::nullopt;
  return Position{x, y};  // X11 counts in device pixels
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace shell::window_state
