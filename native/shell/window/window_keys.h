#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <span>

#include "shell/window/find_bar.h"
#include "shell/window/web_view_events.h"
#include "shell/window/window_actions.h"
#include "shell/window/window_note.h"

namespace shell {

// When the window may take a key.
enum class KeyTurn {
  BeforePage,   // ahead of the page, which never sees it
  AfterPage,    // only when the page left it alone (a game keeps F5 or Escape if it takes it)
  OutsidePage,  // only typed outside the page (in the find bar); in the page a script of the
                // window's own world does it, once the page has let it pass
};

// One binding: `keyval` (a letter as lower case) with exactly `modifiers`, at `turn`.
struct KeyBinding {
  guint keyval;
  GdkModifierType modifiers;
  KeyTurn turn;
  WindowAction action;
  bool zoom = false;  // one of the zoom keys, which the window entry may turn off
};

// Every key the window has, in the order they are looked up.
std::span<const KeyBinding> window_key_bindings();

// The modifiers a press counts with: Ctrl, Shift, Alt, Super, Hyper, Meta; lock keys never.
// Shift counts except on a printable symbol other than a letter, where it only chose the
// symbol ("+" is Shift with "=" on many layouts): Ctrl+Shift+R is not Ctrl+R, Ctrl+"+" is.
GdkModifierType significant_modifiers(guint keyval, GdkModifierType state);

// The binding of a press at `turn`: its key with exactly its modifiers (as counted above);
// letters in either case. Zoom keys only with `zoom_keys`. Null for none.
const KeyBinding* binding_for(KeyTurn turn, guint keyval, GdkModifierType state, bool zoom_keys);

// The mouse's back (8) and forward (9) buttons; null for any other.
WindowAction button_action(guint button);

// Gives the window its keys, the mouse's history buttons and, with `zoom_keys`, the zoom keys
// and Ctrl with the wheel. A letter key under another keyboard layout (Russian, say) counts
// as the key in its place on the first layout, as with GTK's own accelerators. The keys' notes
// go to `note` in the words of `texts`; so does the note of a full screen a page asked for.
void attach_window_keys(GtkWindow* window, WebKitWebView* web_view, WebViewEvents& events, FindBar find,
                        std::shared_ptr<WindowNote> note, NoteTexts texts, bool zoom_keys);

}  // namespace shell
