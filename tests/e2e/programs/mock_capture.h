#pragma once

#include "shell/app/app.h"
#include "src/main_window/main_window.h"

namespace qiro::e2e {

// WebKit's stand-in microphone and camera, so that capture requests reach the permission
// policy on a machine without any devices.
inline void enable_mock_capture(const shell::AppHandle& app) {
  if (auto window = app.window(kMainWindowLabel))
    window->run_on_web_view([](WebKitWebView* view) {
      webkit_settings_set_enable_mock_capture_devices(webkit_web_view_get_settings(view), TRUE);
    });
}

}  // namespace qiro::e2e
