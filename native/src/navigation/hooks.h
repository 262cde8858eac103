#pragma once

#include <functional>
#include <memory>

#include "shell/app/app.h"
#include "src/navigation/hand_out.h"

namespace qiro::navigation {

// Lets packaged pages and the site's own pages load in the window, hands other web pages,
// mail and telephone addresses to the desktop through `hand_out`, and cancels everything else.
std::function<shell::NavigationAnswer(const shell::WindowHandle&, const url::Url&, const shell::NavigationFacts&)>
navigation_hook(std::shared_ptr<HandOut> hand_out);

// Never lets a window open: a site page goes to `show_site_page` (which shows it in the main
// window), other web pages, mail and telephone addresses go to the desktop through
// `hand_out`, anything else is dropped.
std::function<void(const shell::WindowHandle&, const url::Url&, const shell::NavigationFacts&)> new_window_hook(
    std::function<void(const url::Url&)> show_site_page, std::shared_ptr<HandOut> hand_out);

}  // namespace qiro::navigation
