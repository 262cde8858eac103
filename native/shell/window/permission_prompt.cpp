/*
 * Holds page requests for notifications while one bar puts the question to the user, then gives
 * them all the same answer. ask() queues a request and opens the bar if none is up; a button, the
 * bar's closing, a newly committed page or the view's end empties the queue through answer_all.
 * The callbacks hold the shared State weakly, so they do nothing once the prompt has gone. Only a
 * button press reaches the `answered` callbacks.
 */
#include "shell/window/permission_prompt.h"

#include <vector>

#include "shell/core/gobject_ref.h"
#include "shell/window/notice_bar.h"

namespace shell {

PermissionTexts PermissionTexts::english(const std::string& program) {
  return {program + " wants to show notifications", "Allow", "Block"};
}

struct PermissionPrompt::State {
  WebKitWebView* web_view = nullptr;  // null once it has gone
  PermissionTexts texts;
  struct Waiting {
    GRef<WebKitPermissionRequest> request;
    Answered answered;
  };
  std::vector<Waiting> waiting;
  // Null means that no question is up, and the next ask() opens one.
  GtkWidget* bar = nullptr;  // while it asks
};

namespace {

using State = PermissionPrompt::State;

// Settles every waiting request; `tell` is true only for an answer the user gave.
void answer_all(State& state, bool allowed, bool tell) {
  // The queue is taken out first, so a request that arrives during the calls below joins a fresh
  // queue and leaves the loops undisturbed.
  auto waiting = std::move(state.waiting);
  state.waiting.clear();
  for (auto& w : waiting) {
    if (allowed)
      webkit_permission_request_allow(w.request.get());
    else
      webkit_permission_request_deny(w.request.get());
  }
  if (!tell) return;
  for (auto& w : waiting)
    if (w.answered) w.answered(allowed);
}

// Refuses what waits and takes the bar away, telling nobody.
void withdraw(State& state) {
  answer_all(state, false, false);
  // The queue is empty and `bar` null before the widget goes, so whatever its destruction sets off
  // finds nothing left to answer.
  if (GtkWidget* bar = std::exchange(state.bar, nullptr)) gtk_widget_destroy(bar);
}

void show_question(const std::shared_ptr<State>& state) {
  const std::weak_ptr<State> weak = state;
  const auto answer = [weak](bool allowed) {
    return [weak, allowed] {
      const auto s = weak.lock();
      if (!s) return;
      // Forgotten before the answers go out: an `answered` that leads to another ask() then opens
      // a new question instead of waiting on this one.
      s->bar = nullptr;
      answer_all(*s, allowed, true);
    };
  };
  Notice notice{NoticeKind::Question,
                NoticeEdge::Top,
                state->texts.notifications,
                {{state->texts.allow, answer(true)}, {state->texts.block, answer(false)}},
                [weak] {
                  if (const auto s = weak.lock()) {
                    s->bar = nullptr;
                    answer_all(*s, false, false);
                  }
                }};
  state->bar = show_notice(state->web_view, std::move(notice));
  // With no bar nobody could answer, so the requests are refused at once; ask() still returns
  // Asking, as the request has been dealt with.
  if (!state->bar) answer_all(*state, false, false);
}

}  // namespace

std::shared_ptr<PermissionPrompt> PermissionPrompt::attach(WebKitWebView* web_view, WebViewEvents& events,
                                                           PermissionTexts texts) {
  auto state = std::make_shared<State>();
  state->web_view = web_view;
  state->texts = std::move(texts);
  const std::weak_ptr<State> weak = state;
  // The question was the page's that asked; its successor has not asked anything.
  events.watch_loads([weak](LoadStage stage, std::string_view) {
    // Until the commit the old page is still the one shown, and its question stands.
    if (stage != LoadStage::Committed) return;
    if (const auto s = weak.lock()) withdraw(*s);
  });
  events.watch_destroyed([weak] {
    const auto s = weak.lock();
    if (!s) return;
    s->bar = nullptr;  // going with the window
    answer_all(*s, false, false);
    // From here on ask() returns Denied and does not touch the view.
    s->web_view = nullptr;
  });
  return std::make_shared<PermissionPrompt>(std::move(state));
}

PermissionOutcome PermissionPrompt::ask(WebKitPermissionRequest* request, Answered answered) {
  State& state = *state_;
  if (!state.web_view || !WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return PermissionOutcome::Denied;
  // Queued before the bar is opened, so that a bar that fails to open refuses this request too. A
  // second request while the bar is up only joins the queue.
  state.waiting.push_back({GRef<WebKitPermissionRequest>::retain(request), std::move(answered)});
  if (!state.bar) show_question(state_);
  return PermissionOutcome::Asking;
}

}  // namespace shell
