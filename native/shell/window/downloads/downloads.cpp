#include "shell/window/downloads/downloads.h"

#include <memory>
#include <string>
#include <vector>

#include "shell/core/c_entry.h"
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
  std::shared_ptr<DownloadsBar> bar;

  void started(const std::shared_ptr<WindowInstance>& window, WebKitDownload* download) {
    DownloadStart start{request_url(webkit_download_get_request(download)), false};
    start.by_user = starts.take(start.url);
    // A hook that fails lets nothing through.
    const bool ask = window->hooks.download && guard_c_entry("the download hook", DownloadAnswer::Refuse, [&] {
                                                 return window->hooks.download(WindowHandle(window), start);
                                               }) == DownloadAnswer::Ask;
    // Cancelled before it has a destination, it writes nothing.
    if (!ask) return webkit_download_cancel(download);
    std::erase_if(live, [](const std::weak_ptr<Transfer>& t) { return t.expired(); });
    live.push_back(follow_download(window, download, bar));
  }

  // A window that goes takes its unfinished downloads with it, and their partial files at
  // once: the program may end before WebKit reports them cancelled.
  void window_gone() {
    for (const auto& weak : live)
      if (const auto transfer = weak.lock()) abandon(*transfer);
    live.clear();
  }
};

}  // namespace

void attach_downloads(const std::shared_ptr<WindowInstance>& window) {
  auto downloads = std::make_shared<WindowDownloads>();
  std::weak_ptr<WindowInstance> weak = window;
  downloads->bar = std::make_shared<DownloadsBar>(weak, window->hooks.download_texts);
  WebViewEvents& events = window->events;
  events.watch_requests([downloads](const NavigationRequest& request) {
    if (request.new_window)
      downloads->starts.new_window(request.address, request.user_gesture);
    else
      downloads->starts.navigation(request.address, request.user_gesture);
  });
  events.handle_downloads([weak, downloads](WebKitDownload* download) {
    const auto w = weak.lock();
    if (!w || !w->web_view) return webkit_download_cancel(download);
    downloads->started(w, download);
  });
  events.watch_destroyed([downloads] { downloads->window_gone(); });
}

}  // namespace shell::detail

namespace shell {

DownloadTexts DownloadTexts::english() {
  return {"Save File", "Download complete",          "Download failed", "Open Folder", "Cancel", "of",
          ".",         {"B", "kB", "MB", "GB", "TB"}};
}

}  // namespace shell
