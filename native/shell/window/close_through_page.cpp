#include "shell/window/close_through_page.h"

#include <chrono>
#include <string>
#include <vector>

#include "shell/core/gobject_ref.h"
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
  ask_whether_to_leave(window->window, std::string(window->entry->title), window->hooks.close_texts, dialog,
                       [weak](bool leave) { user_answered(weak, leave); });
}

// A modal dialog of the window (a page's alert, the question before closing, the save dialog)
// takes the window's delete events while it is up. Each is dismissed as its own close button
// would dismiss it: the page's dialog gets no, the question stays unanswered, the download
// is not saved.
void dismiss_dialogs(GtkWindow* window) {
  g_autoptr(GList) toplevels = gtk_window_list_toplevels();
  std::vector<GRef<GtkWindow>> dialogs;
  for (GList* t = toplevels; t; t = t->next)
    if (GTK_IS_DIALOG(t->data) && gtk_window_get_transient_for(GTK_WINDOW(t->data)) == window)
      dialogs.push_back(GRef<GtkWindow>::retain(GTK_WINDOW(t->data)));
  for (const auto& dialog : dialogs) gtk_dialog_response(GTK_DIALOG(dialog.get()), GTK_RESPONSE_DELETE_EVENT);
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
  if (window.window) dismiss_dialogs(window.window);
  go_ahead(window);
}

}  // namespace detail
}  // namespace shell
