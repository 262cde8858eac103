#pragma once

#include <functional>

#include "shell/window/hooks.h"
#include "shell/window/web_view_events.h"

namespace shell {

using AskHook = std::function<PermissionAnswer(PermissionKind)>;

// A user-media request (microphone, camera or, asking for neither, screen capture) turned
// into questions in this order: the microphone first when audio is wanted, then the camera
// when video is wanted too; a deny ends it at once, and so does a question for the user,
// which the window asks about no media.
PermissionOutcome decide_user_media(bool audio, bool video, const AskHook& ask);

// Any other request: one question about its kind. One the hook leaves to the user is
// `ask_user`'s; without it, denied.
PermissionOutcome decide_single(PermissionKind kind, const AskHook& ask,
                                const std::function<PermissionOutcome()>& ask_user = {});

}  // namespace shell
