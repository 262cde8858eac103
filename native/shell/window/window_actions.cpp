/*
 * Carries out what the window's keys and mouse buttons ask for, on the web view, window, find bar
 * and note held in one shared ActionTarget. Each action has the WindowAction signature, so the key
 * table can point straight at it, and its result tells the key handlers whether the event is used
 * up. Only leave_fullscreen can answer false.
 */
#include "shell/window/window_actions.h"

#include "shell/core/gobject_ref.h"
#include "shell/core/signal.h"
#include "shell/window/user_fullscreen.h"
#include "shell/window/zoom.h"

namespace shell::window_actions {
namespace {

bool zoom(ActionTarget& target, ZoomStep step) {
  // Steps from the web view's present level, so no separate zoom state can drift from it.
  webkit_web_view_set_zoom_level(target.web_view, zoomed(webkit_web_view_get_zoom_level(target.web_view), step));
  return true;
}

}  // namespace

bool reload(ActionTarget& target) {
  webkit_web_view_reload(target.web_view);
  return true;
}

bool reload_bypassing_cache(ActionTarget& target) {
  webkit_web_view_reload_bypass_cache(target.web_view);
  return true;
}

// True even with no history to go back to: the press is used up either way.
bool go_back(ActionTarget& target) {
  if (webkit_web_view_can_go_back(target.web_view)) webkit_web_view_go_back(target.web_view);
  return true;
}

bool go_forward(ActionTarget& target) {
  if (webkit_web_view_can_go_forward(target.web_view)) webkit_web_view_go_forward(target.web_view);
  return true;
}

bool toggle_fullscreen(ActionTarget& target) {
  if (is_fullscreen(target.window)) {
    gtk_window_unfullscreen(target.window);
  } else {
    enter_user_fullscreen(target.window);
    // The window-state handler in window_keys.cpp ends this note by its topic once full screen is
    // left.
    target.note->show(target.texts.leave_fullscreen, NoteTopic::Fullscreen);
  }
  return true;
}

bool leave_fullscreen(ActionTarget& target) {
  // False lets Escape go on to GTK's other handlers.
  if (!is_user_fullscreen(target.window)) return false;
  gtk_window_unfullscreen(target.window);
  return true;
}

// Raises the delete event, so the page can still hold the close.
bool close(ActionTarget& target) {
  gtk_window_close(target.window);  // as the title bar's close button: the same way out
  return true;
}

bool find(ActionTarget& target) {
  open_find_bar(target.find);
  return true;
}

bool print(ActionTarget& target) {
  // After a cancelled dialog this reference is the last one held here, and the operation is
  // released on return.
  auto operation = GRef<WebKitPrintOperation>::adopt(webkit_print_operation_new(target.web_view));
  // Returns once the dialog is closed; the printing itself goes on after that, and the
  // operation is kept until it has finished.
  if (webkit_print_operation_run_dialog(operation.get(), target.window) == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT)
    connect_signal_once<void(WebKitPrintOperation*)>(operation.get(), "finished",
                                                     [operation](WebKitPrintOperation*) {});
  return true;
}

bool toggle_mute(ActionTarget& target) {
  // The state to set, not the present one: with sound on, this is true and the note says
  // sound_off.
  const bool muted = !webkit_web_view_get_is_muted(target.web_view);
  webkit_web_view_set_is_muted(target.web_view, muted);
  target.note->show(muted ? target.texts.sound_off : target.texts.sound_on, NoteTopic::Sound);
  return true;
}

bool zoom_in(ActionTarget& target) { return zoom(target, ZoomStep::In); }
bool zoom_out(ActionTarget& target) { return zoom(target, ZoomStep::Out); }
bool zoom_reset(ActionTarget& target) { return zoom(target, ZoomStep::Reset); }

}  // namespace shell::window_actions
