/*
 * Switches on media capture in WebKit and answers the permission requests of pages. The hook reads
 * the flag that committed_document_hook keeps, adds the user's notification answer where it
 * matters, and leaves the decision to permission_policy, which holds no state.
 */
#include "src/main_window/media.h"

namespace qiro {

void enable_media(const shell::WindowHandle& window) {
  window.run_on_web_view([](WebKitWebView* web_view) {
    WebKitSettings* settings = webkit_web_view_get_settings(web_view);
    // The settings object belongs to the web view, so it is not released here.
    if (!settings) return;
    webkit_settings_set_enable_media_stream(settings, TRUE);
    webkit_settings_set_enable_webrtc(settings, TRUE);
  });
}

shell::PermissionAnswer permission_policy(shell::PermissionKind kind, bool on_site, std::optional<bool> notifications) {
  switch (kind) {
    case shell::PermissionKind::Microphone:
      return on_site ? shell::PermissionAnswer::Allow : shell::PermissionAnswer::Deny;
    case shell::PermissionKind::Camera:
    case shell::PermissionKind::DisplayCapture:
      return shell::PermissionAnswer::Deny;
    case shell::PermissionKind::Notifications:
      // The origin is tested before the user's answer: with on_site false, even a kept true gives
      // Deny.
      if (!on_site) return shell::PermissionAnswer::Deny;
      if (!notifications) return shell::PermissionAnswer::AskUser;
      return *notifications ? shell::PermissionAnswer::Allow : shell::PermissionAnswer::Deny;
    case shell::PermissionKind::Geolocation:
    case shell::PermissionKind::PointerLock:
    case shell::PermissionKind::Other:
      break;
  }
  return shell::PermissionAnswer::Default;
}

std::function<shell::PermissionAnswer(const shell::WindowHandle&, shell::PermissionKind)> permission_hook(
    OnSite on_site, std::function<std::optional<bool>()> notifications) {
  return [on_site = std::move(on_site), notifications = std::move(notifications)](const shell::WindowHandle&,
                                                                                  shell::PermissionKind kind) {
    const bool site = on_site->load(std::memory_order_relaxed);
    // The kept answer is looked up at each notification request, so one given since the last
    // request counts. `notifications` must hold a callable, since an empty std::function throws
    // when called.
    return permission_policy(kind, site, kind == shell::PermissionKind::Notifications ? notifications() : std::nullopt);
  };
}

}  // namespace qiro
