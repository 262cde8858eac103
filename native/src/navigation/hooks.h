#pragma once

#include <atomic>
#include <memory>

#include "shell/app/app.h"

namespace qiro::navigation {

// Shared by the navigation hook, which writes it, and the permission hook, which reads it:
// whether the window was last let go to the site (true) or to a packaged page (false).
using OnSite = std::shared_ptr<std::atomic<bool>>;

// Lets packaged pages and the site's own pages load in the window, hands other web pages,
// mail and telephone addresses to the desktop, and cancels everything else.
std::function<shell::NavigationAnswer(const shell::WindowHandle&, const url::Url&)> navigation_hook(
    shell::AppHandle app, OnSite on_site);

// Never lets a window open: a site page is shown in the main window instead, other web pages,
// mail and telephone addresses go to the desktop, anything else is dropped.
std::function<void(const shell::WindowHandle&, const url::Url&)> new_window_hook(shell::AppHandle app);

}  // namespace qiro::navigation
