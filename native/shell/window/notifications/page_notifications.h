#pragma once

#include <memory>

#include "shell/window/window_instance.h"

namespace shell::detail {

// Notifications of the window's pages (only those of an origin the user allowed get this far)
// as desktop notifications in the program's name. One with the tag of one shown before takes
// its place on the desktop; a click on one brings the window forward and tells the page (its
// onclick); the page's close() takes it off the desktop, and the user's dismissal tells the
// page (its onclose). When the window is not in front, it also asks for attention (its
// urgency hint) until it has the focus again; so too when no service shows notifications.
void attach_page_notifications(const std::shared_ptr<WindowInstance>& window);

}  // namespace shell::detail
