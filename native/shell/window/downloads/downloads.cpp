#include "shell/window/downloads/downloads.h"

#include <libsoup/soup.h>

#include <optional>
#include <vector>
#include <string>

#include "shell/core/c_entry.h"
#include "shell/core/gobject_ref.h"
#include "shell/core/main_thread.h"
#include "shell/core/signal.h"
#include "shell/window/downloads/download_notice.h"
#include "shell/window/downloads/file_name.h"
#include "shell/window/downloads/partial_file.h"
#include "shell/window/downloads/save_dialog.h"
#include "shell/window/downloads/user_starts.h"
#include "shell/window/window.h"

namespace shell::detail {
namespace {

constexpr const char* kFallbackName = "download";

std::string request_url(WebKitURIRequest* request) {
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  return uri ? uri : "";
}

// WebKit ends a download as finished when the server closes the connection early; a body
// shorter than its declared length is a failed download. (A compressed body's declared length
// is that of the compressed bytes, which WebKit does not count.)
bool arrived_whole(WebKitDownload* download) {
  WebKitURIResponse* response = webkit_download_get_response(download);
  if (!response) return false;
  const guint64 declared = webkit_uri_response_get_content_length(response);
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  const char* coding = headers ? soup_message_headers_get_one(headers, "Content-Encoding") : nullptr;
  if (declared == 0 || (coding && g_ascii_strcasecmp(coding, "identity") != 0)) return true;
  return webkit_download_get_received_data_length(download) == declared;
}

// One download the user is asked about, from the question to its end.
struct Transfer {
  GRef<WebKitDownload> download;
  std::weak_ptr<WindowState> window;
  DownloadTexts texts;
  std::optional<PartialFile> file;
  bool ended = false;

  void answered(std::optional<std::string> path) {
    if (ended) return;
    if (!path) return webkit_download_cancel(download.get());
    auto created = PartialFile::beside(*path);
    if (!created.ok()) {
      tell_download_failed(window, texts, *path);
      return webkit_download_cancel(download.get());
    }
    file.emplace(std::move(created.value()));
    // Never the user's file, and never allowed to replace one: where WebKit could not create
    // its destination it would fail, and delete what is there.
    webkit_download_set_destination(download.get(), file->path().c_str());
  }

  void failed(const GError* error) {
    ended = true;
    if (!file) return;
    const std::string destination = file->destination();
    file->discard();
    if (!g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
      tell_download_failed(window, texts, destination);
  }

  // WebKit says "finished" after "failed" too.
  void finished() {
    if (ended || !file) return;
    ended = true;
    const std::string destination = file->destination();
    if (!arrived_whole(download.get())) {
      file->discard();
      return tell_download_failed(window, texts, destination);
    }
    if (!file->commit().ok()) return tell_download_failed(window, texts, destination);
    tell_download_saved(window, texts, destination);
  }
};

void ask_about(const std::shared_ptr<Transfer>& transfer, const std::string& suggested) {
  const auto window = transfer->window.lock();
  if (!window || !window->window) return webkit_download_cancel(transfer->download.get());
  const SaveQuestion question{transfer->texts.save_title, download_folder(),
                              safe_file_name(suggested, kFallbackName)};
  ask_where_to_save(window->window, question,
                    [transfer](std::optional<std::string> path) { transfer->answered(std::move(path)); });
}

// What one window knows of its downloads.
struct WindowDownloads {
  UserStarts starts;
  std::vector<std::weak_ptr<Transfer>> live;

  // A window that goes takes its unfinished downloads with it, and their partial files at
  // once: the program may end before WebKit reports them cancelled.
  void window_gone() {
    for (const auto& weak : live) {
      const auto transfer = weak.lock();
      if (!transfer || transfer->ended) continue;
      transfer->ended = true;
      webkit_download_cancel(transfer->download.get());
      transfer->file.reset();
    }
    live.clear();
  }
};

void follow(const std::shared_ptr<WindowState>& window, WindowDownloads& downloads, WebKitDownload* download) {
  auto transfer = std::make_shared<Transfer>();
  transfer->download = GRef<WebKitDownload>::retain(download);
  transfer->window = window;
  transfer->texts = window->hooks.download_texts;

  connect_signal<gboolean(WebKitDownload*, gchar*)>(download, "decide-destination",
      [transfer](WebKitDownload* self, gchar* suggested) -> gboolean {
        // Unanswered, WebKit would save it under the site's name by itself.
        const bool asked = guard_c_entry("the download's question", false, [&] {
          ask_about(transfer, suggested ? suggested : "");
          return true;
        });
        if (!asked) webkit_download_cancel(self);
        return TRUE;  // the destination comes later, once the user has answered
      });
  connect_signal<void(WebKitDownload*, GError*)>(download, "failed",
      [transfer](WebKitDownload*, GError* error) { transfer->failed(error); });
  connect_signal<void(WebKitDownload*)>(download, "finished", [transfer](WebKitDownload*) {
    transfer->finished();
    // The download's handlers hold the transfer, which holds the download: let go of it once
    // WebKit is done, outside its signal.
    post_to_main([transfer] { transfer->download.reset(); });
  });
  std::erase_if(downloads.live, [](const std::weak_ptr<Transfer>& t) { return t.expired(); });
  downloads.live.push_back(transfer);
}

void download_started(const std::shared_ptr<WindowState>& window, WindowDownloads& downloads,
                      WebKitDownload* download) {
  DownloadStart start{request_url(webkit_download_get_request(download)), false};
  start.by_user = downloads.starts.take(start.url);
  // A hook that fails lets nothing through.
  const bool ask = window->hooks.download &&
                   guard_c_entry("the download hook", DownloadAnswer::Refuse, [&] {
                     return window->hooks.download(WindowHandle(window), start);
                   }) == DownloadAnswer::Ask;
  // Cancelled before it has a destination, it writes nothing.
  if (!ask) return webkit_download_cancel(download);
  follow(window, downloads, download);
}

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

void note_context_menu(UserStarts& starts, WebKitHitTestResult* hit) {
  for (const char* url : {webkit_hit_test_result_get_link_uri(hit), webkit_hit_test_result_get_image_uri(hit),
                          webkit_hit_test_result_get_media_uri(hit)})
    if (url) starts.context_menu(url);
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
  connect_signal<gboolean(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*)>(
      window->web_view, "context-menu",
      [downloads](WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult* hit) -> gboolean {
        note_context_menu(downloads->starts, hit);
        return FALSE;
      });

  // Every window of a web context hears of every download it starts, and takes its own.
  WebKitWebContext* context = webkit_web_view_get_context(window->web_view);
  const gulong started = connect_signal<void(WebKitWebContext*, WebKitDownload*)>(
      context, "download-started", [weak, downloads](WebKitWebContext*, WebKitDownload* download) {
        const auto w = weak.lock();
        if (!w || !w->web_view || webkit_download_get_web_view(download) != w->web_view) return;
        // Left alone, WebKit would go its own course with it.
        const bool taken = guard_c_entry("the start of a download", false, [&] {
          download_started(w, *downloads, download);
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
