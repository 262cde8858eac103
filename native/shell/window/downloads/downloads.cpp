#include "shell/window/downloads/downloads.h"

#include <memory>
#include <string>
#include <vector>

#include "shell/core/c_entry.h"
#include "shell/core/gobject_ref.h"
#include "shell/core/signal.h"
#include "shell/window/downloads/transfer.h"
#include "shell/window/downloads/user_starts.h"
#include "shell/window/window.h"

namespace shell::detail {
namespace {

std::string request_url(WebKitURIRequest* request) {
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  return uri ? uri : "";
}

// What one window knows of its downloads.
struct WindowDownloads {
  UserStarts starts;
  std::vector<std::weak_ptr<Transfer>> live;

  void started(const std::shared_ptr<WindowState>& window, WebKitDownload* download) {
    DownloadStart start{request_url(webkit_download_get_request(download)), false};
    start.by_user = starts.take(start.url);
    // A hook that fails lets nothing through.
    const bool ask = window->hooks.download && guard_c_entry("the download hook", DownloadAnswer::Refuse, [&] {
                                                 return window->hooks.download(WindowHandle(window), start);
                                               }) == DownloadAnswer::Ask;
    // Cancelled before it has a destination, it writes nothing.
    if (!ask) return webkit_download_cancel(download);
    std::erase_if(live, [](const std::weak_ptr<Transfer>& t) { return t.expired(); });
    live.push_back(follow_download(window, download));
  }

  // A window that goes takes its unfinished downloads with it, and their partial files at
  // once: the program may end before WebKit reports them cancelled.
  void window_gone() {
    for (const auto& weak : live)
      if (const auto transfer = weak.lock()) abandon(*transfer);
    live.clear();
  }
};

void note_navigation(UserStarts& starts, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string url = request_url(webkit_navigation_action_get_request(action));
  const bool by_user = webkit_navigation_action_is_user_gesture(action);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    starts.new_window(url, by_user);
  else
    starts.navigation(url, by_user);
}

}  // namespace

void attach_downloads(const std::shared_ptr<WindowState>& window) {
  auto downloads = std::make_shared<WindowDownloads>();
  std::weak_ptr<WindowState> weak = window;

  connect_signal<gboolean(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType)>(
      window->web_view, "decide-policy",
      [downloads](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) -> gboolean {
        note_navigation(downloads->starts, decision, type);
        return FALSE;  // only watching: the decision is the policy hooks'
      });
  // Scripts that open windows may skip the new-window decision.
  connect_signal<GtkWidget*(WebKitWebView*, WebKitNavigationAction*)>(
      window->web_view, "create", [downloads](WebKitWebView*, WebKitNavigationAction* action) -> GtkWidget* {
        downloads->starts.new_window(request_url(webkit_navigation_action_get_request(action)),
                                     webkit_navigation_action_is_user_gesture(action));
        return nullptr;
      });

  // Every window of a web context hears of every download it starts, and takes its own.
  WebKitWebContext* context = webkit_web_view_get_context(window->web_view);
  const gulong started = connect_signal<void(WebKitWebContext*, WebKitDownload*)>(
      context, "download-started", [weak, downloads](WebKitWebContext*, WebKitDownload* download) {
        const auto w = weak.lock();
        if (!w || !w->web_view || webkit_download_get_web_view(download) != w->web_view) return;
        // Left alone, WebKit would go its own course with it.
        const bool taken = guard_c_entry("the start of a download", false, [&] {
          downloads->started(w, download);
          return true;
        });
        if (!taken) webkit_download_cancel(download);
      });
  connect_signal<void(GtkWidget*)>(window->web_view, "destroy",
                                   [context = GRef<WebKitWebContext>::retain(context), started, downloads](GtkWidget*) {
                                     g_signal_handler_disconnect(context.get(), started);
                                     downloads->window_gone();
                                   });
}

}  // namespace shell::detail
