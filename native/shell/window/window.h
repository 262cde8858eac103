#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/config/app_config.h"
#include "shell/window/web_view_events.h"

namespace shell {

namespace detail {
struct WindowInstance;
}

// A web-view window: one GTK top-level holding one web view. Cheap to copy; copies refer to
// the same window. The window itself belongs to the application and goes when it is closed.
class WindowHandle {
 public:
  explicit WindowHandle(std::shared_ptr<detail::WindowInstance> state);

  const std::string& label() const;
  const WindowEntry& entry() const;

  // Requests: callable from any thread. On the main thread they are carried out at once; from
  // any other they are queued to the main loop and carried out there in the order sent. Once
  // the window is gone they are dropped without a word.
  void set_title(std::string title) const;
  void unminimize() const;
  void show() const;
  // `startup_id`, when given, names the desktop's startup notification of the start that asked
  // for the focus: the window takes it on (_NET_STARTUP_ID) and ends it, so the launcher
  // stops showing that start as busy.
  void set_focus(std::string startup_id = {}) const;
  void navigate(std::string url) const;
  // A short note over the top of the page, in the program's words: it goes by itself after a
  // few seconds, or at once when clicked; a later note takes its place.
  void show_note(std::string text) const;
  // Closes the window without asking its page (the session is ending): as a close the page
  // agreed to, the window's state saved on the way.
  void close_without_asking() const;

  // Runs `operation` on the window's web view on the main thread, the way requests are.
  void run_on_web_view(std::function<void(WebKitWebView*)> operation) const;

  // Main thread only. Null once the window has been destroyed.
  GtkWindow* gtk_window() const;
  WebKitWebView* web_view() const;
  // Where a facility takes part in what happens in the web view. Main thread only.
  WebViewEvents& events() const;

  bool operator==(const WindowHandle& other) const { return state_ == other.state_; }

 private:
  friend class WeakWindowHandle;
  std::shared_ptr<detail::WindowInstance> state_;
};

// A window that may have gone; holding it keeps nothing alive.
class WeakWindowHandle {
 public:
  explicit WeakWindowHandle(const WindowHandle& window) : state_(window.state_) {}
  std::optional<WindowHandle> lock() const;

 private:
  std::weak_ptr<detail::WindowInstance> state_;
};

}  // namespace shell
