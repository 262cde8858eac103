#include "shell/window/downloads/transfer.h"

#include <libsoup/soup.h>

#include <cstdint>
#include <optional>
#include <string>

#include "shell/core/c_entry.h"
#include "shell/core/gobject_ref.h"
#include "shell/core/main_thread.h"
#include "shell/core/signal.h"
#include "shell/window/downloads/download_notice.h"
#include "shell/window/downloads/file_name.h"
#include "shell/window/downloads/partial_file.h"
#include "shell/window/downloads/save_dialog.h"

namespace shell::detail {
namespace {

constexpr const char* kFallbackName = "download";

// The length the answer declares, when it counts the bytes WebKit counts: a compressed body's
// declared length is that of the compressed bytes, which WebKit does not count. None also when
// the answer declares none.
std::optional<std::uint64_t> declared_length(WebKitDownload* download) {
  WebKitURIResponse* response = webkit_download_get_response(download);
  if (!response) return std::nullopt;
  const guint64 declared = webkit_uri_response_get_content_length(response);
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  const char* coding = headers ? soup_message_headers_get_one(headers, "Content-Encoding") : nullptr;
  if (declared == 0 || (coding && g_ascii_strcasecmp(coding, "identity") != 0)) return std::nullopt;
  return declared;
}

// WebKit ends a download as finished when an HTTP/1.0 server closes the connection early; a
// body shorter than its declared length is a failed download.
bool arrived_whole(WebKitDownload* download) {
  if (!webkit_download_get_response(download)) return false;
  const auto declared = declared_length(download);
  return !declared || webkit_download_get_received_data_length(download) == *declared;
}

}  // namespace

// One download the user is asked about, from the question to its end.
struct Transfer : std::enable_shared_from_this<Transfer> {
  GRef<WebKitDownload> download;
  std::weak_ptr<WindowInstance> window;
  DownloadTexts texts;
  std::shared_ptr<DownloadsBar> bar;
  std::optional<PartialFile> file;
  std::optional<DownloadLines::Id> line;  // in the bar, from the user's answer to the end
  bool ended = false;

  void ask(const std::shared_ptr<Transfer>& self, const std::string& suggested) {
    const auto shown = window.lock();
    if (!shown || !shown->window) return webkit_download_cancel(download.get());
    const SaveQuestion question{texts.save_title, download_folder(), safe_file_name(suggested, kFallbackName)};
    ask_where_to_save(shown->window, question,
                      [self](std::optional<std::string> path) { self->answered(std::move(path)); });
  }

  void answered(std::optional<std::string> path) {
    if (ended) return;
    if (!path) return webkit_download_cancel(download.get());
    auto created = PartialFile::beside(*path);
    if (!created.has_value()) {
      tell_download_failed(window, texts, *path);
      return webkit_download_cancel(download.get());
    }
    file.emplace(std::move(created.value()));
    // Never the user's file, and never allowed to replace one: where WebKit could not create
    // its destination it would fail, and delete what is there.
    webkit_download_set_destination(download.get(), file->path().c_str());
    line = bar->start(base_name(*path), [weak = weak_from_this()] {
      if (const auto self = weak.lock()) abandon(*self);
    });
  }

  void received() {
    if (line)
      bar->progress(*line, webkit_download_get_received_data_length(download.get()), declared_length(download.get()));
  }

  void line_ends() {
    if (line) bar->end(*line);
    line.reset();
  }

  void failed(const GError* error) {
    ended = true;
    line_ends();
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
    line_ends();
    const std::string destination = file->destination();
    if (!arrived_whole(download.get())) {
      file->discard();
      return tell_download_failed(window, texts, destination);
    }
    if (!file->commit().has_value()) return tell_download_failed(window, texts, destination);
    tell_download_saved(window, texts, destination);
  }
};

std::shared_ptr<Transfer> follow_download(const std::shared_ptr<WindowInstance>& window, WebKitDownload* download,
                                          std::shared_ptr<DownloadsBar> bar) {
  auto transfer = std::make_shared<Transfer>();
  transfer->download = GRef<WebKitDownload>::retain(download);
  transfer->window = window;
  transfer->texts = window->hooks.download_texts;
  transfer->bar = std::move(bar);

  connect_signal<gboolean(WebKitDownload*, gchar*)>(
      download, "decide-destination", [transfer](WebKitDownload* self, gchar* suggested) -> gboolean {
        // Unanswered, WebKit would save it under the site's name by itself.
        const bool asked = guard_c_entry("the download's question", false, [&] {
          transfer->ask(transfer, suggested ? suggested : "");
          return true;
        });
        if (!asked) webkit_download_cancel(self);
        return TRUE;  // the destination comes later, once the user has answered
      });
  connect_signal<void(WebKitDownload*, guint64)>(download, "received-data",
                                                 [transfer](WebKitDownload*, guint64) { transfer->received(); });
  connect_signal<void(WebKitDownload*, GError*)>(
      download, "failed", [transfer](WebKitDownload*, GError* error) { transfer->failed(error); });
  connect_signal<void(WebKitDownload*)>(download, "finished", [transfer](WebKitDownload*) {
    transfer->finished();
    // The download's handlers hold the transfer, which holds the download: let go of it once
    // WebKit is done, outside its signal.
    post_to_main([transfer] { transfer->download.reset(); });
  });
  return transfer;
}

void abandon(Transfer& transfer) {
  if (transfer.ended) return;
  transfer.ended = true;
  transfer.line_ends();
  webkit_download_cancel(transfer.download.get());
  transfer.file.reset();
}

}  // namespace shell::detail
