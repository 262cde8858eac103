#pragma once

#include <functional>
#include <memory>

#include "shell/app/app.h"
#include "src/navigation/hand_out.h"
#include "src/navigation/refusal_notices.h"

namespace qiro::navigation {

// Lets packaged pages and the site's own pages load in the window, hands other web pages,
// mail and telephone addresses to the desktop through `hand_out`, and cancels everything else.
// What goes nowhere, and what the hand-out limit drops, is told to `tell`.
std::function<shell::NavigationAnswer(const shell::WindowHandle&, const url::Url&, const shell::NavigationFacts&)>
navigation_hook(std::shared_ptr<HandOut> hand_out, TellRefusal tell);

// Never lets a window open: a site page goes to `show_site_page` (which shows it in the main
// window), other web pages, mail and telephone addresses go to the desktop through
// `hand_out`, anything else is dropped, and told to `tell` as the navigation hook tells it.
std::function<void(const shell::WindowHandle&, const url::Url&, const shell::NavigationFacts&)> new_window_hook(
    std::function<void(const url::Url&)> show_site_page, std::shared_ptr<HandOut> hand_out, TellRefusal tell);

}  // namespace qiro::navigation
