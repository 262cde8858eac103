/*
 * Connects a web view's policy signals to the window's hooks and carries their answers back to
 * WebKit. Navigations and permission requests are put to a hook that decides; new windows are only
 * reported to one, and the view opens none. A handler that returns TRUE has settled the matter,
 * while FALSE leaves it to WebKit's default, which is what happens when the hook is not set or the
 * window state has gone.
 */
#include "shell/window/policy_signals.h"

#include <optional>

#include "shell/core/c_entry.h"
#include "shell/core/signal.h"
#include "shell/window/permission_questions.h"
#include "shell/window/window.h"

namespace shell::detail {
namespace {

// Empty when the action has no request, the request no URI, or the URI does not parse; callers
// must handle all three alike.
std::optional<url::Url> target_of(WebKitNavigationAction* action) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  if (!uri) return std::nullopt;
  auto parsed = url::parse(uri);
  if (!parsed) return std::nullopt;
  return std::move(parsed).value();
}

NavigationFacts facts_of(WebKitNavigationAction* action) {
  return NavigationFacts{.user_gesture = webkit_navigation_action_is_user_gesture(action) != FALSE};
}

// Reached from both "decide-policy" and "create". A target that is no URL is not reported, though
// the window is refused all the same.
void ask_about_new_window(const std::shared_ptr<WindowState>& window, WebKitNavigationAction* action) {
  if (!window->hooks.new_window) return;
  if (auto target = target_of(action)) window->hooks.new_window(WindowHandle(window), *target, facts_of(action));
}

gboolean decide_policy(const std::shared_ptr<WindowState>& window, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    ask_about_new_window(window, webkit_navigation_policy_decision_get_navigation_action(navigation));
    // Ignored whatever the hook did: it hears of the target and may act on it elsewhere, but has
    // no answer to give here.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // What remains is the decision about a response, which stays with WebKit.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  // Worked out before the hook is looked at, because the warm-up check needs it even in a window
  // without a navigation hook.
  const auto target = target_of(action);
  // Asked for only to open its connection; what the window shows was asked for next.
  if (target && window->warm_up.take(target->href())) {
    // Settled before the hook is asked, so the hook does not hear of a load that was not meant to
    // be shown.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (!window->hooks.navigation) return FALSE;
  if (!target) return FALSE;  // WebKit's own course for what is no URL
  // A hook that fails lets nothing through.
  const NavigationFacts facts = facts_of(action);
  const auto answer = guard_c_entry("the navigation hook", NavigationAnswer::Cancel,
                                    [&] { return window->hooks.navigation(WindowHandle(window), *target, facts); });
  // Only an explicit Allow loads the page; any other answer, the fallback of a failed hook
  // included, stops it.
  if (answer == NavigationAnswer::Allow)
    webkit_policy_decision_use(decision);
  else
    webkit_policy_decision_ignore(decision);
  return TRUE;
}

// User-media requests are sorted out by the caller beforehand. A type not listed here is still put
// to the hook, as Other.
PermissionKind kind_of(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return PermissionKind::Geolocation;
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return PermissionKind::Notifications;
  if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) return PermissionKind::PointerLock;
  return PermissionKind::Other;
}

gboolean permission_requested(const std::shared_ptr<WindowState>& window, WebKitPermissionRequest* request) {
  if (!window->hooks.permission) return FALSE;
  // A hook that fails grants nothing.
  const AskHook ask = [&](PermissionKind kind) {
    // The lambda captures by reference, which holds because `ask` is used only within this call.
    return guard_c_entry("the permission hook", PermissionAnswer::Deny,
                         [&] { return window->hooks.permission(WindowHandle(window), kind); });
  };
  PermissionOutcome outcome;
  // One media request can cover two devices, so it has its own path: camera alone is a single
  // Camera question, while microphone and camera together can take two.
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    outcome = decide_user_media(webkit_user_media_permission_is_for_audio_device(media),
                                webkit_user_media_permission_is_for_video_device(media), ask);
  } else {
    // No `ask_user` is passed, so a hook that answers AskUser gets the request denied.
    outcome = decide_single(kind_of(request), ask);
  }
  switch (outcome) {
    case PermissionOutcome::Granted:
      webkit_permission_request_allow(request);
      return TRUE;
    case PermissionOutcome::Denied:
      webkit_permission_request_deny(request);
      return TRUE;
    // The request is left untouched, neither allowed nor denied, so that WebKit's default handling
    // can still answer it.
    case PermissionOutcome::Unanswered:
      break;
  }
  return FALSE;
}

}  // namespace

// The hooks are looked up at each signal, so one set or replaced after this call counts from the
// next request on. Call it once for a web view: a second call would connect a second set of
// handlers.
void attach_policy_hooks(const std::shared_ptr<WindowState>& window) {
  // A strong pointer in the handlers would keep the window state alive for as long as they stay
  // connected.
  std::weak_ptr<WindowState> weak = window;
  connect_signal<gboolean(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType)>(
      window->web_view, "decide-policy",
      [weak](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) -> gboolean {
        auto w = weak.lock();
        return w ? decide_policy(w, decision, type) : FALSE;
      });

  // Scripts that open windows (window.open) may skip the new-window decision and ask for a
  // web view directly; none is ever given.
  connect_signal<GtkWidget*(WebKitWebView*, WebKitNavigationAction*)>(
      window->web_view, "create", [weak](WebKitWebView*, WebKitNavigationAction* action) -> GtkWidget* {
        // The hook is told first, then the null result tells WebKit that there is no new view.
        if (auto w = weak.lock()) ask_about_new_window(w, action);
        return nullptr;
      });

  connect_signal<gboolean(WebKitWebView*, WebKitPermissionRequest*)>(
      window->web_view, "permission-request", [weak](WebKitWebView*, WebKitPermissionRequest* request) -> gboolean {
        auto w = weak.lock();
        return w ? permission_requested(w, request) : FALSE;
      });
}

}  // namespace shell::detail
