// The program as built, with stand-in capture devices. It also prints what its main window's
// web view reports of its settings (media at the start, compositing at each finished load),
// which the product never prints.

#include "mock_capture.h"

#include <cstdio>

#include "src/app/app_context.h"
#include "src/app/run.h"

int main() {
  qiro::run_with(qiro::app_context(), [](const shell::AppHandle& app) {
    qiro::e2e::enable_mock_capture(app);
    if (auto window = app.window(qiro::kMainWindowLabel))
      window->run_on_web_view([](WebKitWebView* view) {
        WebKitSettings* settings = webkit_web_view_get_settings(view);
        std::printf("enable-media-stream=%d enable-webrtc=%d\n", webkit_settings_get_enable_media_stream(settings),
                    webkit_settings_get_enable_webrtc(settings));
        std::fflush(stdout);
        g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent event, gpointer) {
                           if (event != WEBKIT_LOAD_FINISHED) return;
                           const auto policy =
                               webkit_settings_get_hardware_acceleration_policy(webkit_web_view_get_settings(v));
                           std::printf("loaded %s compositing=%s\n", webkit_web_view_get_uri(v),
                                       policy == WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER ? "never" : "usual");
                           std::fflush(stdout);
                         }),
                         nullptr);
      });
  });
}
