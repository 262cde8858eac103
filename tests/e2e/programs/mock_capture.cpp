// The program as built, with stand-in capture devices. It also prints the media settings its
// main window's web view reports, which the product never prints.

#include <cstdio>

#include "lib/app_context.h"
#include "lib/run.h"
#include "mock_capture.h"

int main() {
  qiro::run_with(qiro::app_context(), [](const shell::AppHandle& app) {
    qiro::e2e::enable_mock_capture(app);
    if (auto window = app.window(qiro::kMainWindowLabel))
      window->run_on_web_view([](WebKitWebView* view) {
        WebKitSettings* settings = webkit_web_view_get_settings(view);
        std::printf("enable-media-stream=%d enable-webrtc=%d\n", webkit_settings_get_enable_media_stream(settings),
                    webkit_settings_get_enable_webrtc(settings));
        std::fflush(stdout);
      });
  });
}
