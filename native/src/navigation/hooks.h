#pragma once

#include <functional>
#include <memory>

#include "shell/app/app.h"
#include "src/lib/hand_off.h"

namespace qiro::navigation {

// Lets packaged pages and the site's own pages load in the window, hands other web pages,
// mail and telephone addresses to the desktop through `hand_off`, and cancels everything else.
std::function<shell::NavigationAnswer(const shell::WindowHandle&, const url::Url&, const shell::NavigationFacts&)>
navigation_hook(std::shared_ptr<HandOff> hand_off);

// Never lets a window open: a site page is shown in the main window instead, other web pages,
// mail and telephone addresses go to the desktop through `hand_off`, anything else is dropped.
std::function<void(const shell::WindowHandle&, const url::Url&, const shell::NavigationFacts&)> new_window_hook(
    shell::AppHandle app, std::shared_ptr<HandOff> hand_off);

}  // namespace qiro::navigation
