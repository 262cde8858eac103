#pragma once

#include "shell/app/app.h"
#include "src/navigation/hooks.h"

namespace qiro {

// Turns on media streams and WebRTC in the window's web view, so the site can use the
// microphone. Reports nothing; a window that has gone is left alone.
void enable_media(const shell::WindowHandle& window);

// The media policy: the microphone only while the window is on the site, never the camera or
// screen capture, everything else left to the web engine.
shell::PermissionAnswer permission_policy(shell::PermissionKind kind, bool on_site);

std::function<shell::PermissionAnswer(const shell::WindowHandle&, shell::PermissionKind)> permission_hook(
    navigation::OnSite on_site);

}  // namespace qiro
