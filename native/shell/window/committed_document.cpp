#include "shell/window/committed_document.h"

#include "shell/core/signal.h"
#include "shell/window/window.h"

namespace shell::detail {

void attach_committed_document_hook(const std::shared_ptr<WindowState>& window) {
  if (!window->hooks.document_committed) return;
  // "load-changed" is the main frame's alone; at "committed" the address is the final one,
  // after redirects, and no script of the new document has run yet.
  connect_signal<void(WebKitWebView*, WebKitLoadEvent)>(
      window->web_view, "load-changed",
      [weak = std::weak_ptr<WindowState>(window)](WebKitWebView* view, WebKitLoadEvent event) {
        if (event != WEBKIT_LOAD_COMMITTED) return;
        auto w = weak.lock();
        if (!w) return;
        const char* address = webkit_web_view_get_uri(view);
        w->hooks.document_committed(WindowHandle(w), address ? address : "");
      });
}

}  // namespace shell::detail
