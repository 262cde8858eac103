#include "shell/window/outer_frame.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <optional>

namespace shell {
namespace {

#ifdef GDK_WINDOWING_X11
// The frame is the ancestor that is a child of the root; without a reparenting window manager,
// that is the window itself.
std::optional<OuterFrame> x11_frame(GdkWindow* window) {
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
  // X11 counts in device pixels; the border goes round the outside.
  return OuterFrame{x, y, static_cast<int>(width + 2 * border), static_cast<int>(height + 2 * border)};
}
#endif

}  // namespace

OuterFrame outer_frame(GtkWindow* window) {
  GtkWidget* widget = GTK_WIDGET(window);
  GdkWindow* gdk_window = gtk_widget_get_window(widget);
#ifdef GDK_WINDOWING_X11
  if (gtk_widget_get_mapped(widget))
    if (auto frame = x11_frame(gdk_window)) return *frame;
#endif
  const int scale = gtk_widget_get_scale_factor(widget);
  int x = 0, y = 0;
  gtk_window_get_position(window, &x, &y);
  GdkRectangle extents{0, 0, 0, 0};
  if (gdk_window) gdk_window_get_frame_extents(gdk_window, &extents);
  return OuterFrame{x * scale, y * scale, extents.width * scale, extents.height * scale};
}

}  // namespace shell
