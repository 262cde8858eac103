#include "shell/window/deferred_compositing.h"

#include <memory>

#include "shell/assets/page_origin.h"
#include "shell/core/signal.h"

namespace shell {

void defer_compositing_past_packaged_pages(WebKitWebView* web_view, std::string_view start_url) {
  if (!has_page_scheme(start_url)) return;
  WebKitSettings* settings = webkit_web_view_get_settings(web_view);
  const WebKitHardwareAccelerationPolicy usual = webkit_settings_get_hardware_acceleration_policy(settings);
  if (usual == WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER) return;
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  auto handler = std::make_shared<gulong>(0);
  *handler = connect_signal<void(WebKitWebView*, WebKitLoadEvent)>(
      web_view, "load-changed", [handler, usual](WebKitWebView* view, WebKitLoadEvent event) {
        if (event != WEBKIT_LOAD_COMMITTED) return;
        const char* uri = webkit_web_view_get_uri(view);
        if (!uri || has_page_scheme(uri)) return;
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view), usual);
        g_signal_handler_disconnect(view, *handler);  // destroys this callable: nothing after it
      });
}

}  // namespace shell
