#include "shell/window/window_keys.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "shell/core/signal.h"
#include "shell/window/user_fullscreen.h"

namespace shell {
namespace {

namespace act = window_actions;

constexpr guint kBackButton = 8;
constexpr guint kForwardButton = 9;

constexpr GdkModifierType kNone = static_cast<GdkModifierType>(0);
constexpr GdkModifierType kShift = GDK_SHIFT_MASK;
constexpr GdkModifierType kCtrl = GDK_CONTROL_MASK;
constexpr GdkModifierType kAlt = GDK_MOD1_MASK;
constexpr GdkModifierType kCtrlShift = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK);

constexpr guint kCountedModifiers =
    GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_HYPER_MASK | GDK_META_MASK;

// The window's keys: what a press does, and when.
constexpr KeyBinding kBindings[] = {
    {GDK_KEY_equal, kCtrl, KeyTurn::BeforePage, act::zoom_in, true},
    {GDK_KEY_plus, kCtrl, KeyTurn::BeforePage, act::zoom_in, true},
    {GDK_KEY_KP_Add, kCtrl, KeyTurn::BeforePage, act::zoom_in, true},
    {GDK_KEY_minus, kCtrl, KeyTurn::BeforePage, act::zoom_out, true},
    {GDK_KEY_KP_Subtract, kCtrl, KeyTurn::BeforePage, act::zoom_out, true},
    {GDK_KEY_0, kCtrl, KeyTurn::BeforePage, act::zoom_reset, true},
    {GDK_KEY_KP_0, kCtrl, KeyTurn::BeforePage, act::zoom_reset, true},
    {GDK_KEY_F5, kNone, KeyTurn::AfterPage, act::reload},
    {GDK_KEY_r, kCtrl, KeyTurn::AfterPage, act::reload},
    {GDK_KEY_F5, kShift, KeyTurn::AfterPage, act::reload_bypassing_cache},
    {GDK_KEY_r, kCtrlShift, KeyTurn::AfterPage, act::reload_bypassing_cache},
    // WebKit counts Alt with an arrow as taken by the page, which it scrolls by a line whether
    // the page wanted the key or not; so the window never sees it after the page.
    {GDK_KEY_Left, kAlt, KeyTurn::OutsidePage, act::go_back},
    {GDK_KEY_Right, kAlt, KeyTurn::OutsidePage, act::go_forward},
    {GDK_KEY_F11, kNone, KeyTurn::AfterPage, act::toggle_fullscreen},
    {GDK_KEY_Escape, kNone, KeyTurn::AfterPage, act::leave_fullscreen},
    {GDK_KEY_q, kCtrl, KeyTurn::AfterPage, act::close},
    {GDK_KEY_f, kCtrl, KeyTurn::AfterPage, act::find},
    {GDK_KEY_p, kCtrl, KeyTurn::AfterPage, act::print},
    {GDK_KEY_m, kCtrl, KeyTurn::AfterPage, act::toggle_mute},
};

// Alt with an arrow, in the page: a script of a world of its own (the page cannot reach it)
// asks the event itself once it has been through the page, and moves through the history only
// when the page did not prevent it.
constexpr const char* kHistoryKeysScript = R"js(
addEventListener("keydown", (event) => {
  if (!event.altKey || event.ctrlKey || event.shiftKey || event.metaKey) return;
  const step = { ArrowLeft: -1, ArrowRight: 1 }[event.key];
  if (step) setTimeout(() => { if (!event.defaultPrevented) history.go(step); });
});
)js";

void add_history_keys_script(WebKitWebView* web_view) {
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new_for_world(kHistoryKeysScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, "window-keys", nullptr, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(web_view), script);
}

const KeyBinding* binding_of_press(GtkWidget* widget, const GdkEventKey& event, KeyTurn turn, bool zoom_keys) {
  const auto state = static_cast<GdkModifierType>(event.state);
  if (const auto* binding = binding_for(turn, event.keyval, state, zoom_keys)) return binding;
  if (event.group == 0) return nullptr;
  guint first_layout_keyval = 0;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gtk_widget_get_display(widget));
  if (!gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode, state, 0, &first_layout_keyval, nullptr,
                                           nullptr, nullptr))
    return nullptr;
  return binding_for(turn, first_layout_keyval, state, zoom_keys);
}

// Ctrl with the wheel away from the user zooms in, towards the user out; sideways is no zoom.
WindowAction scroll_action(const GdkEventScroll& event) {
  if (!(event.state & GDK_CONTROL_MASK)) return nullptr;
  switch (event.direction) {
    case GDK_SCROLL_UP:
      return act::zoom_in;
    case GDK_SCROLL_DOWN:
      return act::zoom_out;
    case GDK_SCROLL_SMOOTH:
      if (event.delta_y == 0) return nullptr;
      return event.delta_y < 0 ? act::zoom_in : act::zoom_out;
    default:
      return nullptr;
  }
}

// WebKit hands each key to the page first and, for one the page leaves alone, sends the same
// event through GTK a second time, with a note to itself that the web view lets the next key it
// sees pass on instead of sending it to the page. When the focus has left the web view in
// between (Ctrl+F moved it to the find bar while the next keys were still on their way to the
// page), that second pass would go to the new focus, and the note would stay: the first key
// typed in the page once the focus is back would be taken for the second pass and never reach
// the page. So the window keeps the keys it let through to the page, to know their second pass.
class KeysSentToPage {
 public:
  // Whether `event` is the second pass of a key the page had; it is then forgotten.
  bool second_pass(const GdkEventKey& event) {
    const auto found = std::find(sent_.begin(), sent_.end(), press_of(event));
    if (found == sent_.end()) return false;
    sent_.erase(found);
    return true;
  }
  void sent(const GdkEventKey& event) {
    sent_.push_back(press_of(event));
    if (sent_.size() > kKept) sent_.pop_front();  // the page kept those: they have no second pass
  }

 private:
  // A key press as its second pass repeats it: the same event, copied.
  struct Press {
    guint32 time;
    guint16 keycode;
    guint keyval;
    guint state;
    bool operator==(const Press&) const = default;
  };
  static constexpr std::size_t kKept = 64;
  static Press press_of(const GdkEventKey& event) {
    return {event.time, event.hardware_keycode, event.keyval, event.state};
  }

  std::deque<Press> sent_;
};

bool in_page(GtkWindow* window, WebKitWebView* web_view) {
  return gtk_window_get_focus(window) == GTK_WIDGET(web_view);
}

}  // namespace

std::span<const KeyBinding> window_key_bindings() { return kBindings; }

GdkModifierType significant_modifiers(guint keyval, GdkModifierType state) {
  guint counted = state & kCountedModifiers;
  const gunichar symbol = gdk_keyval_to_unicode(keyval);
  if (symbol && g_unichar_isgraph(symbol) && !g_unichar_isalpha(symbol)) counted &= ~guint{GDK_SHIFT_MASK};
  return static_cast<GdkModifierType>(counted);
}

const KeyBinding* binding_for(KeyTurn turn, guint keyval, GdkModifierType state, bool zoom_keys) {
  const guint lower = gdk_keyval_to_lower(keyval);
  const GdkModifierType modifiers = significant_modifiers(lower, state);
  for (const auto& binding : kBindings) {
    if (binding.turn != turn || (binding.zoom && !zoom_keys)) continue;
    if (binding.keyval == lower && binding.modifiers == modifiers) return &binding;
  }
  return nullptr;
}

WindowAction button_action(guint button) {
  if (button == kBackButton) return act::go_back;
  if (button == kForwardButton) return act::go_forward;
  return nullptr;
}

void attach_window_keys(GtkWindow* window, WebKitWebView* web_view, WebViewEvents& events, FindBar find,
                        std::shared_ptr<WindowNote> note, NoteTexts texts, bool zoom_keys) {
  auto target = std::make_shared<ActionTarget>(ActionTarget{window, web_view, find, std::move(note), std::move(texts)});
  auto sent_to_page = std::make_shared<KeysSentToPage>();

  connect_signal<gboolean(GtkWidget*, GdkEventWindowState*)>(
      window, "window-state-event", [target](GtkWidget* self, GdkEventWindowState* event) -> gboolean {
        const bool left = (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) &&
                          !(event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN);
        if (!left) return FALSE;
        forget_user_fullscreen(GTK_WINDOW(self));
        target->note->end(NoteTopic::Fullscreen);
        return FALSE;
      });
  // A page's full screen: WebKit leaves it on Escape.
  events.watch_page_fullscreen([target] { target->note->show(target->texts.leave_fullscreen, NoteTopic::Fullscreen); });

  // The window's own handler runs before GTK hands the key to the focused web view.
  connect_signal<gboolean(GtkWidget*, GdkEventKey*)>(
      window, "key-press-event", [target, sent_to_page, zoom_keys](GtkWidget* widget, GdkEventKey* event) -> gboolean {
        GtkWindow* self = GTK_WINDOW(widget);
        if (sent_to_page->second_pass(*event)) {
          if (in_page(self, target->web_view)) return FALSE;  // on to the web view, as WebKit meant
          // The key was typed in the page: the web view takes its second pass (which uses WebKit's
          // note up), the window acts on it as after the page, and the new focus never sees it.
          gtk_widget_event(GTK_WIDGET(target->web_view), reinterpret_cast<GdkEvent*>(event));
          const auto* binding = binding_of_press(widget, *event, KeyTurn::AfterPage, zoom_keys);
          if (binding) binding->action(*target);
          return TRUE;
        }
        if (const auto* binding = binding_of_press(widget, *event, KeyTurn::BeforePage, zoom_keys))
          if (binding->action(*target)) return TRUE;
        if (in_page(self, target->web_view)) sent_to_page->sent(*event);
        return FALSE;
      });
  // WebKit hands every key to the page first and reports it handled to GTK at once. When the
  // page did not take it, WebKit sends the same event through GTK again and lets it pass the
  // web view; only then does it reach handlers that run after the window's own. Keys typed
  // outside the page (in the find bar) come here directly.
  connect_signal_after<gboolean(GtkWidget*, GdkEventKey*)>(
      window, "key-press-event", [target, zoom_keys](GtkWidget* widget, GdkEventKey* event) -> gboolean {
        const bool typed_in_page = gtk_widget_has_focus(GTK_WIDGET(target->web_view));
        const auto* binding = binding_of_press(widget, *event, KeyTurn::AfterPage, zoom_keys);
        if (!binding && !typed_in_page) binding = binding_of_press(widget, *event, KeyTurn::OutsidePage, zoom_keys);
        return binding && binding->action(*target);
      });
  add_history_keys_script(web_view);

  events.handle_buttons([target](const GdkEventButton& event) {
    const WindowAction action = event.type == GDK_BUTTON_PRESS ? button_action(event.button) : nullptr;
    return action && action(*target);
  });
  if (zoom_keys) {
    events.handle_scrolling([target](const GdkEventScroll& event) {
      const WindowAction action = scroll_action(event);
      return action && action(*target);  // taken: the page does not scroll
    });
  }
}

}  // namespace shell
