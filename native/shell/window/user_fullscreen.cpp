/*
 * Marks a full screen as the user's with a flag stored on the GtkWindow itself, so the mark needs
 * no other owner and goes with the window.
 */
#include "shell/window/user_fullscreen.h"

namespace shell {
namespace {

constexpr const char* kUserFullscreenKey = "qiro-user-fullscreen";

}  // namespace

void enter_user_fullscreen(GtkWindow* window) {
  g_object_set_data(G_OBJECT(window), kUserFullscreenKey, GINT_TO_POINTER(1));
  gtk_window_fullscreen(window);
}

bool is_fullscreen(GtkWindow* window) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk_window && (gdk_window_get_state(gdk_window) & GDK_WINDOW_STATE_FULLSCREEN);
}

// The flag is set before the window system acts, so the actual state must agree too.
bool is_user_fullscreen(GtkWindow* window) {
  return is_fullscreen(window) && g_object_get_data(G_OBJECT(window), kUserFullscreenKey);
}

void forget_user_fullscreen(GtkWindow* window) { g_object_set_data(G_OBJECT(window), kUserFullscreenKey, nullptr); }

}  // namespace shell
