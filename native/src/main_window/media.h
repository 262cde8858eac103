#pragma once

#include <functional>
#include <optional>

#include "shell/app/app.h"
#include "src/main_window/site_document.h"

namespace qiro {

// Turns on media streams and WebRTC in the window's web view, so the site can use the
// microphone. Reports nothing; a window that has gone is left alone.
void enable_media(const shell::WindowHandle& window);

// The media and permission policy: the microphone only while the main frame's committed
// document is on the site's origin, never the camera or screen capture; notifications for the
// site as the user answered (`notifications`, none before they were asked), the question
// otherwise, and never for another origin; everything else left to the web engine. WebKit does
// not say which frame asks: its permissions policy keeps a frame of another origin from asking
// for the microphone unless the site's own page lets it (allow="microphone"), and from asking
// for notifications at all.
shell::PermissionAnswer permission_policy(shell::PermissionKind kind, bool on_site,
                                          std::optional<bool> notifications = std::nullopt);

// `notifications` gives the user's answer for the site at the moment of the request.
std::function<shell::PermissionAnswer(const shell::WindowHandle&, shell::PermissionKind)> permission_hook(
    OnSite on_site, std::function<std::optional<bool>()> notifications);

}  // namespace qiro
