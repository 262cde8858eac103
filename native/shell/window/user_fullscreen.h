#pragma once

#include <gtk/gtk.h>

namespace shell {

// A window's full screen is either the user's (F11, or theirs brought back from the last run)
// or a page's (its own request, which WebKit ends on Escape). Only the user's is kept for the
// next run, and only the user's is the window's to leave on Escape. Main thread only.
void enter_user_fullscreen(GtkWindow* window);
// Of either kind, as the window system has it now.
bool is_fullscreen(GtkWindow* window);
bool is_user_fullscreen(GtkWindow* window);
// The window has left full screen; the next one is whoever's asks for it.
void forget_user_fullscreen(GtkWindow* window);

}  // namespace shell
