#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "shell/window/find_bar.h"
#include "shell/window/window_note.h"

namespace shell {

// What the window's keys and buttons act on: its widgets (borrowed from GTK, main thread only)
// and what the keys remember between presses.
struct ActionTarget {
  GtkWindow* window = nullptr;
  WebKitWebView* web_view = nullptr;
  FindBar find;
  std::shared_ptr<WindowNote> note;
  NoteTexts texts;
};

// One thing the window does for a key or a button; true when it took the event, false leaves
// it to GTK.
using WindowAction = bool (*)(ActionTarget&);

namespace window_actions {

bool reload(ActionTarget& target);
bool reload_bypassing_cache(ActionTarget& target);
bool go_back(ActionTarget& target);
bool go_forward(ActionTarget& target);
// Going full screen says for a moment that Escape leaves it.
bool toggle_fullscreen(ActionTarget& target);
// Only out of a full screen that F11 entered: one the window was restored into, or that a
// page asked for, stays.
bool leave_fullscreen(ActionTarget& target);
bool close(ActionTarget& target);
bool find(ActionTarget& target);
bool print(ActionTarget& target);
// The web view's sound off or on, and a note saying which.
bool toggle_mute(ActionTarget& target);
bool zoom_in(ActionTarget& target);
bool zoom_out(ActionTarget& target);
bool zoom_reset(ActionTarget& target);

}  // namespace window_actions
}  // namespace shell
