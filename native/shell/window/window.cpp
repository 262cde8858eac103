#include "shell/window/window.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <utility>

#include "shell/core/main_thread.h"
#include "shell/window/close_through_page.h"
#include "shell/window/window_instance.h"

namespace shell {
namespace {

// Runs `request` on the main loop if the window still exists by then.
// "Now" in the windowing system's clock: on X11 the server's time, which the window manager
// accepts as a fresh request where a zero or stale stamp could be refused as focus stealing.
guint32 current_event_time(GtkWindow* window) {
#ifdef GDK_WINDOWING_X11
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  if (gdk_window && GDK_IS_X11_WINDOW(gdk_window)) return gdk_x11_get_server_time(gdk_window);
#endif
  (void)window;
  return GDK_CURRENT_TIME;
}

// Carries `operation` out on the main thread if the window still exists by then: at once when
// asked there, otherwise queued behind the requests sent before it.
template <typename F>
void request(const std::shared_ptr<detail::WindowInstance>& state, F&& operation) {
  if (on_main_thread()) {
    if (state->window) operation(*state);
    return;
  }
  post_to_main([state, operation = std::forward<F>(operation)]() mutable {
    if (state->window) operation(*state);
  });
}

}  // namespace

WindowHandle::WindowHandle(std::shared_ptr<detail::WindowInstance> state) : state_(std::move(state)) {}

const std::string& WindowHandle::label() const { return state_->label; }

const WindowEntry& WindowHandle::entry() const { return *state_->entry; }

void WindowHandle::set_title(std::string title) const {
  request(state_,
          [title = std::move(title)](detail::WindowInstance& w) { gtk_window_set_title(w.window, title.c_str()); });
}

void WindowHandle::unminimize() const {
  request(state_, [](detail::WindowInstance& w) { gtk_window_deiconify(w.window); });
}

void WindowHandle::show() const {
  request(state_, [](detail::WindowInstance& w) { gtk_widget_show_all(GTK_WIDGET(w.window)); });
}

void WindowHandle::set_focus(std::string startup_id) const {
  request(state_, [startup_id = std::move(startup_id)](detail::WindowInstance& w) {
    // GTK sends the notification's end at once for a window on screen, else as it maps.
    if (!startup_id.empty()) gtk_window_set_startup_id(w.window, startup_id.c_str());
    gtk_window_present_with_time(w.window, current_event_time(w.window));
  });
}

void WindowHandle::navigate(std::string url) const {
  request(state_,
          [url = std::move(url)](detail::WindowInstance& w) { webkit_web_view_load_uri(w.web_view, url.c_str()); });
}

void WindowHandle::show_note(std::string text) const {
  request(state_, [text = std::move(text)](detail::WindowInstance& w) {
    if (w.note) w.note->show(text, NoteTopic::Program, NoteClick::TakesAway);
  });
}

void WindowHandle::close_without_asking() const {
  request(state_, [](detail::WindowInstance& w) { detail::close_without_asking(w); });
}

void WindowHandle::run_on_web_view(std::function<void(WebKitWebView*)> operation) const {
  request(state_, [operation = std::move(operation)](detail::WindowInstance& w) { operation(w.web_view); });
}

std::optional<WindowHandle> WeakWindowHandle::lock() const {
  if (auto state = state_.lock()) return WindowHandle(std::move(state));
  return std::nullopt;
}

GtkWindow* WindowHandle::gtk_window() const {
  assert_main_thread();
  return state_->window;
}

WebKitWebView* WindowHandle::web_view() const {
  assert_main_thread();
  return state_->web_view;
}

WebViewEvents& WindowHandle::events() const {
  assert_main_thread();
  return state_->events;
}

}  // namespace shell
