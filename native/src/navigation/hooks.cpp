#include "src/navigation/hooks.h"

#include "src/lib/external.h"
#include "src/navigation/classify.h"
#include "src/site/site_url.h"

namespace qiro::navigation {

std::function<shell::NavigationAnswer(const shell::WindowHandle&, const url::Url&)> navigation_hook(
    shell::AppHandle app, OnSite on_site) {
  return [app = std::move(app), on_site = std::move(on_site)](const shell::WindowHandle&, const url::Url& target) {
    switch (classify(target, *site::SITE_URL)) {
      case NavigationVerdict::Internal:
        on_site->store(false, std::memory_order_relaxed);
        return shell::NavigationAnswer::Allow;
      case NavigationVerdict::Site:
        on_site->store(true, std::memory_order_relaxed);
        return shell::NavigationAnswer::Allow;
      case NavigationVerdict::External:
        open_external(app, target);
        return shell::NavigationAnswer::Cancel;
      case NavigationVerdict::Blocked:
        break;
    }
    return shell::NavigationAnswer::Cancel;
  };
}

std::function<void(const shell::WindowHandle&, const url::Url&)> new_window_hook(shell::AppHandle app) {
  return [app = std::move(app)](const shell::WindowHandle&, const url::Url& target) {
    switch (classify(target, *site::SITE_URL)) {
      case NavigationVerdict::Site:
        navigate_main_window(app, target);
        return;
      case NavigationVerdict::External:
        open_external(app, target);
        return;
      case NavigationVerdict::Internal:
      case NavigationVerdict::Blocked:
        return;
    }
  };
}

}  // namespace qiro::navigation
