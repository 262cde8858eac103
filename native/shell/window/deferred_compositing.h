#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "shell/window/web_view_events.h"

namespace shell {

// A window that starts on a packaged page draws it without GPU compositing, and turns its
// usual policy back on as it starts loading anything else. Setting up compositing takes
// about a tenth of a second where GL is slow (software rendering); on the splash page that
// time would come just as the site starts loading, and the static packaged pages do not need it.
void defer_compositing_past_packaged_pages(WebKitWebView* web_view, WebViewEvents& events, std::string_view start_url);

}  // namespace shell
