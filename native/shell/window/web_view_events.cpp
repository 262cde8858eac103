/*
 * Turns the GTK and WebKit signals of one web view into calls on functions that the rest of the
 * shell registers. attach makes one shared Parts record and connects callbacks that hold it; the
 * watch_, handle_ and refuse_ methods fill the same record, so a function added after attach is
 * found when the next event comes. Watchers sit in vectors and have no say, while handlers sit in
 * single slots and may decide what WebKit is told. When the web view is destroyed the record is
 * emptied, which lets go of whatever the functions captured.
 */
#include "shell/window/web_view_events.h"

#include <utility>

#include "base/checks.h"
#include "shell/core/c_entry.h"
#include "shell/core/gobject_ref.h"
#include "shell/core/main_thread.h"
#include "shell/core/signal.h"

namespace shell {

// The vectors take several functions, called in the order they were added. A plain std::function
// is a slot filled through set_once, and while it is empty the event takes the fallback written at
// its signal.
struct WebViewEvents::Parts {
  std::vector<std::function<void(const NavigationRequest&)>> request_watchers;
  std::vector<std::function<bool(const NavigationRequest&)>> refusals;
  std::function<NavigationAnswer(const NavigationRequest&)> navigation;
  std::function<void(const NavigationRequest&)> new_window;
  std::vector<std::function<void(std::string_view)>> response_watchers;
  std::vector<std::function<void(LoadStage, std::string_view)>> load_watchers;
  std::vector<std::function<void(double)>> progress_watchers;
  std::function<bool(std::string_view, const GError&)> load_failure;
  std::vector<std::function<void()>> web_process_watchers;
  std::function<PermissionOutcome(WebKitPermissionRequest*)> permissions;
  std::function<bool(WebKitScriptDialog*)> script_dialogs;
  std::function<bool(WebKitScriptDialog*)> leave_question;
  std::vector<std::function<void()>> close_watchers;
  std::function<bool(WebKitContextMenu*)> context_menu;
  std::function<bool(WebKitNotification*)> notifications;
  std::vector<std::function<void(std::string_view)>> title_watchers;
  std::vector<std::function<void(double)>> zoom_watchers;
  std::vector<std::function<void()>> page_fullscreen_watchers;
  std::vector<std::function<void(bool)>> muted_watchers;
  std::function<void(WebKitDownload*)> downloads;
  std::vector<std::function<void(std::string_view)>> pointer_link_watchers;
  std::function<bool(const GdkEventButton&)> buttons;
  std::function<bool(const GdkEventScroll&)> scrolling;
  std::vector<std::function<void()>> destroyed_watchers;
};

namespace {

using Parts = WebViewEvents::Parts;

// Each call has a guard of its own, so a watcher that throws doesn't keep the later ones from
// hearing the event. The loop walks the live vector: a watcher must not add another to the same
// list while it runs, since push_back may move the elements under the loop.
template <typename Watchers, typename... Args>
void tell_each(const Watchers& watchers, const char* where, const Args&... args) {
  for (const auto& watcher : watchers) guard_c_entry(where, [&] { watcher(args...); });
}

template <typename F>
void set_once(F& slot, F handler, const char* what) {
  QIRO_CHECK(!slot, what);
  slot = std::move(handler);
}

// Copies the address out of WebKit's request, so the result doesn't depend on the action's
// lifetime. With no request or no address, `address` is empty and `target` stays none; an address
// that url::parse rejects is kept as text, again with no target.
NavigationRequest request_of(WebKitNavigationAction* action, bool new_window) {
  WebKitURIRequest* uri_request = webkit_navigation_action_get_request(action);
  const char* uri = uri_request ? webkit_uri_request_get_uri(uri_request) : nullptr;
  NavigationRequest request{uri ? uri : "", std::nullopt, webkit_navigation_action_is_user_gesture(action) != FALSE,
                            new_window};
  if (uri) {
    if (auto parsed = url::parse(uri)) request.target = std::move(parsed).value();
  }
  return request;
}

// The first two steps every request takes; false when one of the window's refusals ended it.
bool passes_refusals(const Parts& parts, const NavigationRequest& request) {
  tell_each(parts.request_watchers, "a request watcher", request);
  // The fallback answer is true: a refusal that throws ends the request, as if it had refused.
  for (const auto& refuses : parts.refusals)
    if (guard_c_entry("a request refusal", true, [&] { return refuses(request); })) return false;
  return true;
}

// Reached from both the new-window policy decision and the create signal. It gives WebKit no
// answer; each caller turns the window down itself after this returns.
void new_window_requested(const Parts& parts, WebKitNavigationAction* action) {
  const NavigationRequest request = request_of(action, true);
  // passes_refusals stands first because it also tells the request watchers, which must hear of
  // the request even when no handler is set or the address didn't parse.
  if (!passes_refusals(parts, request) || !parts.new_window || !request.target) return;
  guard_c_entry("the new-window handler", [&] { parts.new_window(request); });
}

// TRUE tells WebKit that the decision was answered here, so the paths returning it first call use
// or ignore; FALSE leaves it untouched for WebKit's default handler. For example, an address that
// doesn't parse gives FALSE if it passes the refusals, but is ignored with TRUE if one of them
// refuses it.
gboolean navigation_requested(const Parts& parts, WebKitPolicyDecision* decision, WebKitNavigationAction* action) {
  const NavigationRequest request = request_of(action, false);
  if (!passes_refusals(parts, request)) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (!parts.navigation || !request.target) return FALSE;  // WebKit's own course
  const auto answer =
      guard_c_entry("the navigation handler", NavigationAnswer::Cancel, [&] { return parts.navigation(request); });
  if (answer == NavigationAnswer::Allow)
    webkit_policy_decision_use(decision);
  else
    webkit_policy_decision_ignore(decision);
  return TRUE;
}

// The first test drops frames and subresources, so watchers hear only of the top frame's document.
// Both paths return FALSE, because watching doesn't settle the decision.
gboolean response_arrived(const Parts& parts, WebKitResponsePolicyDecision* response) {
  if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
  const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
  tell_each(parts.response_watchers, "a response watcher", std::string_view(uri ? uri : ""));
  return FALSE;
}

gboolean decide_policy(const Parts& parts, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      return navigation_requested(
          parts, decision,
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      new_window_requested(
          parts, webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
      // Answered here and not in new_window_requested, because the create signal shares that
      // function and has no decision to answer.
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      return response_arrived(parts, WEBKIT_RESPONSE_POLICY_DECISION(decision));
  }
  return FALSE;
}

std::optional<LoadStage> stage_of(WebKitLoadEvent event) {
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      return LoadStage::Started;
    case WEBKIT_LOAD_REDIRECTED:
      return LoadStage::Redirected;
    case WEBKIT_LOAD_COMMITTED:
      return LoadStage::Committed;
    case WEBKIT_LOAD_FINISHED:
      return LoadStage::Finished;
  }
  return std::nullopt;
}

// FALSE, for a missing handler or Unanswered, lets WebKit's default handler settle the request. A
// handler that throws counts as Denied, so the page gets a refusal rather than waiting.
gboolean permission_requested(const Parts& parts, WebKitPermissionRequest* request) {
  if (!parts.permissions) return FALSE;
  const auto outcome =
      guard_c_entry("the permission handler", PermissionOutcome::Denied, [&] { return parts.permissions(request); });
  switch (outcome) {
    case PermissionOutcome::Granted:
      webkit_permission_request_allow(request);
      return TRUE;
    case PermissionOutcome::Denied:
      webkit_permission_request_deny(request);
      return TRUE;
    // TRUE though nothing was answered yet: FALSE would let WebKit settle the request while the
    // user is still being asked.
    case PermissionOutcome::Asking:
      return TRUE;
    case PermissionOutcome::Unanswered:
      break;
  }
  return FALSE;
}

// The handler returns nothing, so the wrapper returns true once it has finished. An empty slot or
// a throw leaves `taken` false, and the download is cancelled.
void download_started(const Parts& parts, WebKitDownload* download) {
  // Left alone, WebKit would go its own course with it.
  const bool taken = parts.downloads && guard_c_entry("the download handler", false, [&] {
                       parts.downloads(download);
                       return true;
                     });
  if (!taken) webkit_download_cancel(download);
}

// Each callback holds its own shared_ptr to the parts, so they stay valid for as long as the
// connection does, even if the WebViewEvents object is gone.
void connect_requests(WebKitWebView* web_view, const std::shared_ptr<Parts>& parts) {
  connect_signal<gboolean(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType)>(
      web_view, "decide-policy",
      [parts](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) -> gboolean {
        return decide_policy(*parts, decision, type);
      });
  // Scripts that open windows (window.open) may skip the new-window decision and ask for a web
  // view directly; none is ever given.
  connect_signal<GtkWidget*(WebKitWebView*, WebKitNavigationAction*)>(
      web_view, "create", [parts](WebKitWebView*, WebKitNavigationAction* action) -> GtkWidget* {
        new_window_requested(*parts, action);
        return nullptr;
      });
}

void connect_loads(WebKitWebView* web_view, const std::shared_ptr<Parts>& parts) {
  // Like load-failed, these are the top frame's alone.
  connect_signal<void(WebKitWebView*, WebKitLoadEvent)>(
      web_view, "load-changed", [parts](WebKitWebView* view, WebKitLoadEvent event) {
        const auto stage = stage_of(event);
        if (!stage) return;
        // The string belongs to the web view and the watchers get only a view of it, so one that
        // needs the address later must copy it.
        const char* uri = webkit_web_view_get_uri(view);
        tell_each(parts->load_watchers, "a load watcher", *stage, std::string_view(uri ? uri : ""));
      });
  // A notify signal carries no value, so the callback reads the estimate from the web view; title,
  // zoom and mute are read the same way below.
  connect_signal<void(WebKitWebView*, GParamSpec*)>(web_view, "notify::estimated-load-progress",
                                                    [parts](WebKitWebView* view, GParamSpec*) {
                                                      tell_each(parts->progress_watchers, "a load-progress watcher",
                                                                webkit_web_view_get_estimated_load_progress(view));
                                                    });
  // TRUE means the handler has shown something of its own, which stops WebKit's error page. A
  // handler that throws counts as false, so the user still sees that page.
  connect_signal<gboolean(WebKitWebView*, WebKitLoadEvent, gchar*, GError*)>(
      web_view, "load-failed", [parts](WebKitWebView*, WebKitLoadEvent, gchar* failing, GError* error) -> gboolean {
        if (!parts->load_failure || !error) return FALSE;
        return guard_c_entry("the load-failure handler", false,
                             [&] { return parts->load_failure(failing ? failing : "", *error); });
      });
  connect_signal<void(WebKitWebView*, WebKitWebProcessTerminationReason)>(
      web_view, "web-process-terminated", [parts](WebKitWebView*, WebKitWebProcessTerminationReason) {
        tell_each(parts->web_process_watchers, "a web-process watcher");
      });
}

void connect_page_requests(WebKitWebView* web_view, const std::shared_ptr<Parts>& parts) {
  connect_signal<gboolean(WebKitWebView*, WebKitPermissionRequest*)>(
      web_view, "permission-request", [parts](WebKitWebView*, WebKitPermissionRequest* request) -> gboolean {
        return permission_requested(*parts, request);
      });
  connect_signal<gboolean(WebKitWebView*, WebKitScriptDialog*)>(
      web_view, "script-dialog", [parts](WebKitWebView*, WebKitScriptDialog* dialog) -> gboolean {
        // One signal carries both kinds of dialog, and the type picks the slot. A leave question
        // with no leave_question handler goes back to WebKit as false; it doesn't fall through to
        // script_dialogs.
        const bool leaving = webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
        const auto& handler = leaving ? parts->leave_question : parts->script_dialogs;
        return handler && handler(dialog);
      });
  connect_signal<void(WebKitWebView*)>(
      web_view, "close", [parts](WebKitWebView*) { tell_each(parts->close_watchers, "a close watcher"); });
  connect_signal<gboolean(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*)>(
      web_view, "context-menu",
      [parts](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*) -> gboolean {
        // A trim that fails shows nothing rather than the whole menu.
        return parts->context_menu &&
               guard_c_entry("the context-menu handler", true, [&] { return parts->context_menu(menu); });
      });
  connect_signal<gboolean(WebKitWebView*, WebKitNotification*)>(
      web_view, "show-notification", [parts](WebKitWebView*, WebKitNotification* notification) -> gboolean {
        // One that fails to show is dropped rather than shown by other means.
        return parts->notifications &&
               guard_c_entry("the notification handler", true, [&] { return parts->notifications(notification); });
      });
  connect_signal<void(WebKitWebView*, GParamSpec*)>(
      web_view, "notify::title", [parts](WebKitWebView* view, GParamSpec*) {
        const char* title = webkit_web_view_get_title(view);
        tell_each(parts->title_watchers, "a title watcher", std::string_view(title ? title : ""));
      });
  connect_signal<void(WebKitWebView*, GParamSpec*)>(
      web_view, "notify::zoom-level", [parts](WebKitWebView* view, GParamSpec*) {
        tell_each(parts->zoom_watchers, "a zoom watcher", webkit_web_view_get_zoom_level(view));
      });
  // Left unhandled: WebKit's own handler makes the window full screen.
  connect_signal<gboolean(WebKitWebView*)>(web_view, "enter-fullscreen", [parts](WebKitWebView*) -> gboolean {
    tell_each(parts->page_fullscreen_watchers, "a full-screen watcher");
    return FALSE;
  });
  connect_signal<void(WebKitWebView*, GParamSpec*)>(
      web_view, "notify::is-muted", [parts](WebKitWebView* view, GParamSpec*) {
        tell_each(parts->muted_watchers, "a mute watcher", webkit_web_view_get_is_muted(view) != FALSE);
      });
}

// The button and scroll slots run before the web view's own handling, and TRUE stops the emission
// there, so the page doesn't get the event. An empty slot gives FALSE.
void connect_pointer(WebKitWebView* web_view, const std::shared_ptr<Parts>& parts) {
  connect_signal<void(WebKitWebView*, WebKitHitTestResult*, guint)>(
      web_view, "mouse-target-changed", [parts](WebKitWebView*, WebKitHitTestResult* target, guint) {
        // The address is asked for only when the hit test reports a link. Anything else becomes an
        // empty string, which is how watchers learn that the pointer has left one.
        const char* link = target && webkit_hit_test_result_context_is_link(target)
                               ? webkit_hit_test_result_get_link_uri(target)
                               : nullptr;
        tell_each(parts->pointer_link_watchers, "a pointer-link watcher", std::string_view(link ? link : ""));
      });
  // WebKit takes every button and the wheel for the page and answers none of them itself.
  connect_signal<gboolean(GtkWidget*, GdkEventButton*)>(
      web_view, "button-press-event",
      [parts](GtkWidget*, GdkEventButton* event) -> gboolean { return parts->buttons && parts->buttons(*event); });
  connect_signal<gboolean(GtkWidget*, GdkEventScroll*)>(
      web_view, "scroll-event",
      [parts](GtkWidget*, GdkEventScroll* event) -> gboolean { return parts->scrolling && parts->scrolling(*event); });
}

// Every web view of a context hears of every download the context starts, and takes its own.
// The connection is the context's, so it goes with the web view by hand.
void connect_downloads_and_end(WebKitWebView* web_view, const std::shared_ptr<Parts>& parts) {
  // The destroy callback keeps this reference, so the context still exists when its handler has to
  // be disconnected.
  auto context = GRef<WebKitWebContext>::retain(webkit_web_view_get_context(web_view));
  const gulong started = connect_signal<void(WebKitWebContext*, WebKitDownload*)>(
      context.get(), "download-started", [parts, web_view](WebKitWebContext*, WebKitDownload* download) {
        // With two web views on one context, both callbacks run for one download and only the view
        // that started it passes this test. `web_view` is compared here, not dereferenced.
        if (webkit_download_get_web_view(download) == web_view) download_started(*parts, download);
      });
  connect_signal<void(GtkWidget*)>(web_view, "destroy", [parts, context, started](GtkWidget*) {
    // Disconnected first, so a download that starts while the watchers run no longer reaches this
    // view, and later ones aren't compared with the address of a destroyed view.
    g_signal_handler_disconnect(context.get(), started);
    tell_each(parts->destroyed_watchers, "a watcher of the web view's end");
    // What the parts hold (the window's state among it) goes with the web view, not when GTK
    // frees its handlers; after the emission that destroyed it, which may be running one.
    post_to_main([parts] { *parts = Parts{}; });
  });
}

}  // namespace

// The callbacks are connected while the record is still empty, which they allow for: empty vectors
// call nothing and empty slots take their fallback. Copies of the returned object add to the same
// record.
WebViewEvents WebViewEvents::attach(WebKitWebView* web_view) {
  auto parts = std::make_shared<Parts>();
  connect_requests(web_view, parts);
  connect_loads(web_view, parts);
  connect_page_requests(web_view, parts);
  connect_pointer(web_view, parts);
  connect_downloads_and_end(web_view, parts);
  return WebViewEvents(std::move(parts));
}

// Const, yet it gives a changeable reference, because the record is shared and not held by value.
// The methods below go through here, so this one check covers them.
WebViewEvents::Parts& WebViewEvents::parts() const {
  QIRO_CHECK(parts_, "parts are added to the events of a web view");
  return *parts_;
}

void WebViewEvents::watch_requests(std::function<void(const NavigationRequest&)> watcher) {
  parts().request_watchers.push_back(std::move(watcher));
}
void WebViewEvents::refuse_requests(std::function<bool(const NavigationRequest&)> refuses) {
  parts().refusals.push_back(std::move(refuses));
}
// A second handler fails the check in set_once, as with the other handle_ methods. An empty
// function leaves the slot empty and so counts as no handler.
void WebViewEvents::handle_navigation(std::function<NavigationAnswer(const NavigationRequest&)> handler) {
  set_once(parts().navigation, std::move(handler), "one navigation handler");
}
void WebViewEvents::handle_new_window(std::function<void(const NavigationRequest&)> handler) {
  set_once(parts().new_window, std::move(handler), "one new-window handler");
}
void WebViewEvents::watch_responses(std::function<void(std::string_view)> watcher) {
  parts().response_watchers.push_back(std::move(watcher));
}
void WebViewEvents::watch_loads(std::function<void(LoadStage, std::string_view)> watcher) {
  parts().load_watchers.push_back(std::move(watcher));
}
void WebViewEvents::watch_load_progress(std::function<void(double)> watcher) {
  parts().progress_watchers.push_back(std::move(watcher));
}
void WebViewEvents::handle_load_failure(std::function<bool(std::string_view, const GError&)> handler) {
  set_once(parts().load_failure, std::move(handler), "one load-failure handler");
}
void WebViewEvents::watch_web_process_ended(std::function<void()> watcher) {
  parts().web_process_watchers.push_back(std::move(watcher));
}
void WebViewEvents::handle_permissions(std::function<PermissionOutcome(WebKitPermissionRequest*)> handler) {
  set_once(parts().permissions, std::move(handler), "one permission handler");
}
void WebViewEvents::handle_script_dialogs(std::function<bool(WebKitScriptDialog*)> handler) {
  set_once(parts().script_dialogs, std::move(handler), "one script-dialog handler");
}
void WebViewEvents::handle_leave_question(std::function<bool(WebKitScriptDialog*)> handler) {
  set_once(parts().leave_question, std::move(handler), "one leave-question handler");
}
void WebViewEvents::watch_close(std::function<void()> watcher) { parts().close_watchers.push_back(std::move(watcher)); }
void WebViewEvents::handle_context_menu(std::function<bool(WebKitContextMenu*)> handler) {
  set_once(parts().context_menu, std::move(handler), "one context-menu handler");
}
void WebViewEvents::handle_notifications(std::function<bool(WebKitNotification*)> handler) {
  set_once(parts().notifications, std::move(handler), "one notification handler");
}
void WebViewEvents::watch_title(std::function<void(std::string_view)> watcher) {
  parts().title_watchers.push_back(std::move(watcher));
}
// Hears changes only: the level at the time of adding isn't sent, so a part that needs it must
// read it from the web view.
void WebViewEvents::watch_zoom_level(std::function<void(double)> watcher) {
  parts().zoom_watchers.push_back(std::move(watcher));
}
void WebViewEvents::watch_page_fullscreen(std::function<void()> watcher) {
  parts().page_fullscreen_watchers.push_back(std::move(watcher));
}
void WebViewEvents::watch_muted(std::function<void(bool)> watcher) {
  parts().muted_watchers.push_back(std::move(watcher));
}
// Returning normally counts as taking the download, so a handler that doesn't want it must cancel
// it itself.
void WebViewEvents::handle_downloads(std::function<void(WebKitDownload*)> handler) {
  set_once(parts().downloads, std::move(handler), "one download handler");
}
void WebViewEvents::watch_pointer_link(std::function<void(std::string_view)> watcher) {
  parts().pointer_link_watchers.push_back(std::move(watcher));
}
// Hears presses, not releases. GTK reports a double click through the same signal as an extra
// press event, so a handler that counts clicks must look at the event's type.
void WebViewEvents::handle_buttons(std::function<bool(const GdkEventButton&)> handler) {
  set_once(parts().buttons, std::move(handler), "one button handler");
}
void WebViewEvents::handle_scrolling(std::function<bool(const GdkEventScroll&)> handler) {
  set_once(parts().scrolling, std::move(handler), "one scroll handler");
}
// Called while the web view is being destroyed, with the parts still in place. They are emptied by
// a task posted after these calls, so state captured by other parts is still alive here.
void WebViewEvents::watch_destroyed(std::function<void()> watcher) {
  parts().destroyed_watchers.push_back(std::move(watcher));
}

}  // namespace shell
