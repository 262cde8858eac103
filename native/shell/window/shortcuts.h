#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <optional>

namespace shell {

// What a window does with a key the page left alone.
enum class WindowKey {
  Reload,                // F5, Ctrl+R
  ReloadBypassingCache,  // Shift+F5, Ctrl+Shift+R
  Back,                  // Alt+Left
  Forward,               // Alt+Right
  ToggleFullscreen,      // F11
  LeaveFullscreen,       // Escape, and only out of a full screen that F11 entered
  Close,                 // Ctrl+Q
  Find,                  // Ctrl+F
  Print,                 // Ctrl+P
};

// The window key a press stands for: the key with exactly these modifiers (Ctrl, Shift, Alt,
// Super); lock keys do not count. Letters count in either case.
std::optional<WindowKey> window_key_for(guint keyval, GdkModifierType state);

// The mouse's back (8) and forward (9) buttons.
std::optional<WindowKey> window_button_for(guint button);

// Gives the window its keys and the mouse's history buttons. A key reaches the window only
// after the page had it and did not take it (a page that calls preventDefault() keeps its
// keys), so a game may use F5 or Escape itself. `open_find` shows the find bar.
void attach_shortcuts(GtkWindow* window, WebKitWebView* web_view, std::function<void()> open_find);

}  // namespace shell
