#include "shell/window/shortcuts.h"

#include <memory>

#include "shell/core/gobject_ref.h"
#include "shell/core/signal.h"

namespace shell {
namespace {

constexpr guint kBackButton = 8;
constexpr guint kForwardButton = 9;

constexpr GdkModifierType kNone = static_cast<GdkModifierType>(0);
constexpr GdkModifierType kShift = GDK_SHIFT_MASK;
constexpr GdkModifierType kCtrl = GDK_CONTROL_MASK;
constexpr GdkModifierType kAlt = GDK_MOD1_MASK;
constexpr GdkModifierType kCtrlShift = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK);

// The modifiers a shortcut is told by; Caps Lock, Num Lock and the like are left out.
constexpr guint kShortcutModifiers =
    GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_HYPER_MASK | GDK_META_MASK;

struct Binding {
  guint keyval;
  GdkModifierType modifiers;
  WindowKey key;
};

// Letters as lower case; Shift shows in the modifiers.
constexpr Binding kBindings[] = {
    {GDK_KEY_F5, kNone, WindowKey::Reload},
    {GDK_KEY_r, kCtrl, WindowKey::Reload},
    {GDK_KEY_F5, kShift, WindowKey::ReloadBypassingCache},
    {GDK_KEY_r, kCtrlShift, WindowKey::ReloadBypassingCache},
    {GDK_KEY_Left, kAlt, WindowKey::Back},
    {GDK_KEY_Right, kAlt, WindowKey::Forward},
    {GDK_KEY_F11, kNone, WindowKey::ToggleFullscreen},
    {GDK_KEY_Escape, kNone, WindowKey::LeaveFullscreen},
    {GDK_KEY_q, kCtrl, WindowKey::Close},
    {GDK_KEY_f, kCtrl, WindowKey::Find},
    {GDK_KEY_p, kCtrl, WindowKey::Print},
};

// Whether the window's present full screen came from F11. Main thread only.
struct FullscreenState {
  bool entered_by_key = false;
};

bool is_fullscreen(GtkWindow* window) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk_window && (gdk_window_get_state(gdk_window) & GDK_WINDOW_STATE_FULLSCREEN);
}

// Under another keyboard layout (Russian, say) Ctrl+R gives a Cyrillic letter. The key's
// place on the first layout says which shortcut was meant, as with GTK's own accelerators.
std::optional<WindowKey> key_of(GtkWidget* widget, const GdkEventKey* event) {
  const auto state = static_cast<GdkModifierType>(event->state);
  if (auto key = window_key_for(event->keyval, state)) return key;
  if (event->group == 0) return std::nullopt;
  guint first_layout_keyval = 0;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gtk_widget_get_display(widget));
  if (!gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, state, 0, &first_layout_keyval, nullptr,
                                           nullptr, nullptr))
    return std::nullopt;
  return window_key_for(first_layout_keyval, state);
}

void print(WebKitWebView* web_view, GtkWindow* window) {
  auto operation = GRef<WebKitPrintOperation>::adopt(webkit_print_operation_new(web_view));
  // Returns once the dialog is closed; the printing itself goes on after that.
  if (webkit_print_operation_run_dialog(operation.get(), window) != WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) return;
  auto handler = std::make_shared<gulong>(0);
  *handler = connect_signal<void(WebKitPrintOperation*)>(
      operation.get(), "finished", [operation, handler](WebKitPrintOperation* finished) {
        g_signal_handler_disconnect(finished, *handler);  // lets the operation go: nothing after it
      });
}

// Whether the window took the key; false leaves it to GTK.
bool act(WindowKey key, GtkWindow* window, WebKitWebView* web_view, FullscreenState& fullscreen,
         const std::function<void()>& open_find) {
  switch (key) {
    case WindowKey::Reload:
      webkit_web_view_reload(web_view);
      return true;
    case WindowKey::ReloadBypassingCache:
      webkit_web_view_reload_bypass_cache(web_view);
      return true;
    case WindowKey::Back:
      if (webkit_web_view_can_go_back(web_view)) webkit_web_view_go_back(web_view);
      return true;
    case WindowKey::Forward:
      if (webkit_web_view_can_go_forward(web_view)) webkit_web_view_go_forward(web_view);
      return true;
    case WindowKey::ToggleFullscreen:
      if (is_fullscreen(window)) {
        gtk_window_unfullscreen(window);
      } else {
        fullscreen.entered_by_key = true;
        gtk_window_fullscreen(window);
      }
      return true;
    case WindowKey::LeaveFullscreen:
      // A full screen the window was restored into, or that a page asked for, stays.
      if (!fullscreen.entered_by_key || !is_fullscreen(window)) return false;
      gtk_window_unfullscreen(window);
      return true;
    case WindowKey::Close:
      gtk_window_close(window);  // as the title bar's close button: the same way out
      return true;
    case WindowKey::Find:
      if (open_find) open_find();
      return true;
    case WindowKey::Print:
      print(web_view, window);
      return true;
  }
  return false;
}

// WebKit counts Alt with an arrow as taken by the page, which it scrolls by a line whether
// the page wanted the key or not; so the window never sees it after the page. A script of a
// world of its own (the page cannot reach it) asks the event itself once it has been
// through the page, and moves through the history only when the page did not prevent it.
constexpr const char* kHistoryKeysScript = R"js(
addEventListener("keydown", (event) => {
  if (!event.altKey || event.ctrlKey || event.shiftKey || event.metaKey) return;
  const step = { ArrowLeft: -1, ArrowRight: 1 }[event.key];
  if (step) setTimeout(() => { if (!event.defaultPrevented) history.go(step); });
});
)js";

void add_history_keys_script(WebKitWebView* web_view) {
  WebKitUserScript* script =
      webkit_user_script_new_for_world(kHistoryKeysScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, "window-keys", nullptr, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(web_view), script);
  webkit_user_script_unref(script);
}

}  // namespace

std::optional<WindowKey> window_key_for(guint keyval, GdkModifierType state) {
  const guint lower = gdk_keyval_to_lower(keyval);
  const auto modifiers = static_cast<GdkModifierType>(state & kShortcutModifiers);
  for (const auto& binding : kBindings)
    if (binding.keyval == lower && binding.modifiers == modifiers) return binding.key;
  return std::nullopt;
}

std::optional<WindowKey> window_button_for(guint button) {
  if (button == kBackButton) return WindowKey::Back;
  if (button == kForwardButton) return WindowKey::Forward;
  return std::nullopt;
}

void attach_shortcuts(GtkWindow* window, WebKitWebView* web_view, std::function<void()> open_find) {
  auto fullscreen = std::make_shared<FullscreenState>();

  connect_signal<gboolean(GtkWidget*, GdkEventWindowState*)>(
      window, "window-state-event", [fullscreen](GtkWidget*, GdkEventWindowState* event) -> gboolean {
        const bool left = (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) &&
                          !(event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN);
        if (left) fullscreen->entered_by_key = false;
        return FALSE;
      });

  // WebKit hands every key to the page first and reports it handled to GTK at once. When the
  // page did not take it, WebKit sends the same event through GTK again and lets it pass the
  // web view; only then does it reach handlers that run after the window's own. Keys typed
  // outside the page (in the find bar) come here directly.
  connect_signal_after<gboolean(GtkWidget*, GdkEventKey*)>(
      window, "key-press-event",
      [window, web_view, fullscreen, open_find = std::move(open_find)](GtkWidget* widget,
                                                                       GdkEventKey* event) -> gboolean {
        const auto key = key_of(widget, event);
        if (!key) return FALSE;
        // From the page, Alt with an arrow is the history script's; were WebKit ever to pass it
        // on, acting here as well would go two pages at once.
        const bool history_key = *key == WindowKey::Back || *key == WindowKey::Forward;
        if (history_key && gtk_widget_has_focus(GTK_WIDGET(web_view))) return FALSE;
        return act(*key, window, web_view, *fullscreen, open_find);
      });

  add_history_keys_script(web_view);

  // WebKit takes every mouse button for the page and answers none of them itself.
  connect_signal<gboolean(GtkWidget*, GdkEventButton*)>(
      web_view, "button-press-event", [window, web_view, fullscreen](GtkWidget*, GdkEventButton* event) -> gboolean {
        if (event->type != GDK_BUTTON_PRESS) return FALSE;
        const auto key = window_button_for(event->button);
        return key && act(*key, window, web_view, *fullscreen, {});
      });
}

}  // namespace shell
