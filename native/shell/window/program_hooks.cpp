/*
 * Connects the hooks a window has to the events of its web view, turning what each event carries
 * into the arguments the hook takes. Whether a hook is set is checked once, on attaching, so one
 * set later gets no handler; permission_answered alone is looked up when an answer arrives. Every
 * handler holds the window weakly and locks it for the call, so the events do not keep it alive.
 * Once it is gone, a handler answers Cancel, Denied or false, or does nothing.
 */
#include "shell/window/program_hooks.h"

#include <optional>

#include "shell/core/c_entry.h"
#include "shell/window/history_place.h"
#include "shell/window/load_failure.h"
#include "shell/window/permission_prompt.h"
#include "shell/window/permission_questions.h"
#include "shell/window/window.h"

namespace shell::detail {
namespace {

NavigationFacts facts_of(const NavigationRequest& request) {
  return NavigationFacts{.user_gesture = request.user_gesture};
}

// No address and an address that does not parse both come out as nullopt, so callers have a single
// case to check.
std::optional<url::Url> parsed(std::optional<std::string> address) {
  if (!address) return std::nullopt;
  auto url = url::parse(*address);
  if (!url) return std::nullopt;
  return std::move(url).value();
}

// Camera and microphone requests never get here, since decide_permission sorts them out first;
// whatever matches none of the three types is Other.
PermissionKind kind_of(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return PermissionKind::Geolocation;
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return PermissionKind::Notifications;
  if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) return PermissionKind::PointerLock;
  return PermissionKind::Other;
}

// Takes one of two ways: a user media request may want audio, video or both, so both flags go to
// decide_user_media, while any other request has one kind and also brings a way to ask the user.
PermissionOutcome decide_permission(const std::shared_ptr<WindowInstance>& window, PermissionPrompt& prompt,
                                    WebKitPermissionRequest* request) {
  // A hook that fails grants nothing.
  const AskHook ask = [&](PermissionKind kind) {
    return guard_c_entry("the permission hook", PermissionAnswer::Deny,
                         [&] { return window->hooks.permission(WindowHandle(window), kind); });
  };
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    const PermissionKind kind = kind_of(request);
    return decide_single(kind, ask, [&] {
      // The answer may come after this function has returned, so the callback owns its copies of
      // `weak` and `kind` and captures nothing by reference.
      return prompt.ask(request, [weak = std::weak_ptr<WindowInstance>(window), kind](bool allowed) {
        const auto w = weak.lock();
        // The hook is optional, and without it the answer is simply not reported.
        if (w && w->hooks.permission_answered) w->hooks.permission_answered(WindowHandle(w), kind, allowed);
      });
    });
  }
  auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
  return decide_user_media(webkit_user_media_permission_is_for_audio_device(media),
                           webkit_user_media_permission_is_for_video_device(media), ask);
}

void attach_requests(const std::shared_ptr<WindowInstance>& window, WebViewEvents& events) {
  std::weak_ptr<WindowInstance> weak = window;
  const WebViewHooks& hooks = window->hooks;
  if (hooks.navigation) {
    events.handle_navigation([weak](const NavigationRequest& request) {
      const auto w = weak.lock();
      if (!w) return NavigationAnswer::Cancel;
      return w->hooks.navigation(WindowHandle(w), *request.target, facts_of(request));
    });
  }
  if (hooks.new_window) {
    events.handle_new_window([weak](const NavigationRequest& request) {
      if (const auto w = weak.lock()) w->hooks.new_window(WindowHandle(w), *request.target, facts_of(request));
    });
  }
  if (hooks.permission) {
    const auto prompt = PermissionPrompt::attach(
        window->web_view, events,
        hooks.permission_texts.value_or(PermissionTexts::english(std::string(window->entry->title))));
    // The handler's copy of `prompt` keeps the prompt usable after attach_requests returns.
    events.handle_permissions([weak, prompt](WebKitPermissionRequest* request) {
      const auto w = weak.lock();
      return w ? decide_permission(w, *prompt, request) : PermissionOutcome::Denied;
    });
  }
}

void attach_document_hooks(const std::shared_ptr<WindowInstance>& window, WebViewEvents& events) {
  std::weak_ptr<WindowInstance> weak = window;
  const WebViewHooks& hooks = window->hooks;
  if (hooks.document_committed) {
    // At "committed" the address is the final one, after redirects, and no script of the new
    // document has run yet.
    events.watch_loads([weak](LoadStage stage, std::string_view address) {
      if (stage != LoadStage::Committed) return;
      if (const auto w = weak.lock()) w->hooks.document_committed(WindowHandle(w), address);
    });
  }
  if (hooks.title_changed) {
    events.watch_title([weak](std::string_view title) {
      if (const auto w = weak.lock()) w->hooks.title_changed(WindowHandle(w), std::string(title));
    });
  }
  if (hooks.load_failed) {
    events.handle_load_failure([weak](std::string_view failing, const GError& error) {
      const auto w = weak.lock();
      const auto target = parsed(std::string(failing));
      // An address that does not parse leaves the hook uncalled, as a window that is gone does.
      if (!w || !target) return false;
      return w->hooks.load_failed(WindowHandle(w), *target, load_failure_of(error.domain, error.code));
    });
  }
  if (hooks.web_process_ended) {
    events.watch_web_process_ended([weak] {
      const auto w = weak.lock();
      // The window can outlive its web view, and shown_address needs one.
      if (!w || !w->web_view) return;
      // Unlike a failed load, an address that is missing or does not parse still reaches the hook,
      // as nullopt.
      w->hooks.web_process_ended(WindowHandle(w), parsed(shown_address(w->web_view)));
    });
  }
}

}  // namespace

void attach_program_hooks(const std::shared_ptr<WindowInstance>& window) {
  attach_requests(window, window->events);
  attach_document_hooks(window, window->events);
}

}  // namespace shell::detail
