#include "shell/window/close_through_page.h"

#include <chrono>
#include <string>

#include "shell/core/main_thread_timer.h"
#include "shell/core/signal.h"
#include "shell/window/script_dialogs.h"

namespace shell {

CloseTexts CloseTexts::english() { return {"Leave the page?", "Stay", "Leave"}; }

namespace detail {
namespace {

// A beforeunload handler that never returns holds its web process, and the page's answer with
// it. WebKit 2.50 does not wait that long itself: a page that has not answered try_close within
// some 50 to 80 ms is closed without its question (a handler busy for 40 ms still asks, one
// busy for 80 ms does not). The bound holds whatever the engine does.
constexpr std::chrono::seconds kPageAnswerBound{5};

void go_ahead(WindowInstance& window) {
  if (window.window) gtk_window_close(window.window);  // the delete event again, let through
}

void arm_bound(const std::weak_ptr<WindowInstance>& weak, unsigned round) {
  post_to_main_after(kPageAnswerBound, [weak, round] {
    const auto window = weak.lock();
    if (window && window->close.bound_passed(round) == CloseStep::GoAhead) go_ahead(*window);
  });
}

void user_answered(const std::weak_ptr<WindowInstance>& weak, bool leave) {
  const auto window = weak.lock();
  if (window && window->close.user_answered(leave) == CloseStep::WaitForPage) arm_bound(weak, window->close.round());
}

void ask_user(const std::shared_ptr<WindowInstance>& window, WebKitScriptDialog* dialog) {
  std::weak_ptr<WindowInstance> weak = window;
  GtkWidget* question =
      ask_whether_to_leave(window->window, std::string(window->entry->title), window->hooks.close_texts, dialog,
                           [weak](bool leave) { user_answered(weak, leave); });
  window->close_question = question;
  connect_signal<void(GtkWidget*)>(question, "destroy", [weak](GtkWidget* gone) {
    const auto w = weak.lock();
    if (w && w->close_question == gone) w->close_question = nullptr;
  });
}

// True holds the window open.
bool hold_close(const std::weak_ptr<WindowInstance>& weak) {
  const auto window = weak.lock();
  if (!window || !window->web_view) return false;
  switch (window->close.close_requested()) {
    case CloseStep::GoAhead:
      return false;
    case CloseStep::AskPage:
      arm_bound(weak, window->close.round());
      // Without a web process it agrees at once, from inside.
      webkit_web_view_try_close(window->web_view);
      return true;
    default:
      return true;
  }
}

}  // namespace

void attach_close_through_page(const std::shared_ptr<WindowInstance>& window) {
  std::weak_ptr<WindowInstance> weak = window;
  connect_signal<gboolean(GtkWidget*, GdkEvent*)>(
      window->window, "delete-event", [weak](GtkWidget*, GdkEvent*) -> gboolean { return hold_close(weak); });
  window->events.watch_close([weak] {
    const auto w = weak.lock();
    if (w && w->close.page_agreed() == CloseStep::GoAhead) go_ahead(*w);
  });
  window->events.handle_leave_question([weak](WebKitScriptDialog* dialog) {
    const auto w = weak.lock();
    if (!w || !w->window || w->close.page_asks() != CloseStep::AskUser) return false;
    ask_user(w, dialog);
    return true;
  });
}

void close_without_asking(WindowInstance& window) {
  window.close.close_without_asking();
  // A modal dialog takes the window's delete events; unanswered, it tells the page to stay.
  if (window.close_question) gtk_widget_destroy(window.close_question);
  go_ahead(window);
}

}  // namespace detail
}  // namespace shell
