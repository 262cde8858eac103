/*
 * Switches the web view's hardware acceleration off for a packaged start page, then puts the saved
 * policy back at the first committed load of another address.
 */
#include "shell/window/deferred_compositing.h"

#include <memory>

#include "shell/assets/page_origin.h"

namespace shell {

void defer_compositing_past_packaged_pages(WebKitWebView* web_view, WebViewEvents& events, std::string_view start_url) {
  if (!has_page_scheme(start_url)) return;
  WebKitSettings* settings = webkit_web_view_get_settings(web_view);
  const WebKitHardwareAccelerationPolicy usual = webkit_settings_get_hardware_acceleration_policy(settings);
  if (usual == WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER) return;
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  events.watch_loads([web_view, usual, restored = false](LoadStage stage, std::string_view address) mutable {
    // A commit with an empty address does not count as leaving the packaged pages; the watcher
    // waits for a later one.
    if (restored || stage != LoadStage::Committed || address.empty() || has_page_scheme(address)) return;
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(web_view), usual);
    restored = true;
  });
}

}  // namespace shell
