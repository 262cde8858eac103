#include "shell/window/load_signals.h"

#include "shell/core/signal.h"
#include "shell/window/history_place.h"
#include "shell/window/load_failure.h"
#include "shell/window/window.h"

namespace shell::detail {
namespace {

std::optional<url::Url> parsed(const std::optional<std::string>& address) {
  if (!address) return std::nullopt;
  auto url = url::parse(*address);
  if (!url) return std::nullopt;
  return std::move(url).value();
}

}  // namespace

void attach_load_hooks(const std::shared_ptr<WindowState>& window) {
  std::weak_ptr<WindowState> weak = window;
  if (window->hooks.document_committed) {
    // At "committed" the address is the final one, after redirects, and no script of the new
    // document has run yet. Like load-failed, this signal is the top frame's alone.
    connect_signal<void(WebKitWebView*, WebKitLoadEvent)>(
        window->web_view, "load-changed", [weak](WebKitWebView* view, WebKitLoadEvent event) {
          if (event != WEBKIT_LOAD_COMMITTED) return;
          auto w = weak.lock();
          if (!w) return;
          const char* address = webkit_web_view_get_uri(view);
          w->hooks.document_committed(WindowHandle(w), address ? address : "");
        });
  }
  if (window->hooks.load_failed) {
    // Only the top frame's loads reach this signal.
    connect_signal<gboolean(WebKitWebView*, WebKitLoadEvent, gchar*, GError*)>(
        window->web_view, "load-failed",
        [weak](WebKitWebView*, WebKitLoadEvent, gchar* failing, GError* error) -> gboolean {
          auto w = weak.lock();
          const auto target = failing ? parsed(std::string(failing)) : std::nullopt;
          if (!w || !target || !error) return FALSE;
          return w->hooks.load_failed(WindowHandle(w), *target, load_failure_of(error->domain, error->code));
        });
  }
  if (window->hooks.web_process_ended) {
    connect_signal<void(WebKitWebView*, WebKitWebProcessTerminationReason)>(
        window->web_view, "web-process-terminated", [weak](WebKitWebView* view, WebKitWebProcessTerminationReason) {
          if (auto w = weak.lock()) w->hooks.web_process_ended(WindowHandle(w), parsed(shown_address(view)));
        });
  }
}

}  // namespace shell::detail
