#include "src/navigation/hooks.h"

#include "src/navigation/classify.h"
#include "src/site/site_url.h"

namespace qiro::navigation {

std::function<shell::NavigationAnswer(const shell::WindowHandle&, const url::Url&, const shell::NavigationFacts&)>
navigation_hook(std::shared_ptr<HandOut> hand_out) {
  return [hand_out = std::move(hand_out)](const shell::WindowHandle&, const url::Url& target,
                                          const shell::NavigationFacts& facts) {
    switch (classify(target, *site::SITE_URL)) {
      case NavigationVerdict::Internal:
      case NavigationVerdict::Site:
        return shell::NavigationAnswer::Allow;
      case NavigationVerdict::External:
        hand_out->open(target, facts);
        return shell::NavigationAnswer::Cancel;
      case NavigationVerdict::Blocked:
        break;
    }
    return shell::NavigationAnswer::Cancel;
  };
}

std::function<void(const shell::WindowHandle&, const url::Url&, const shell::NavigationFacts&)> new_window_hook(
    std::function<void(const url::Url&)> show_site_page, std::shared_ptr<HandOut> hand_out) {
  return [show_site_page = std::move(show_site_page), hand_out = std::move(hand_out)](
             const shell::WindowHandle&, const url::Url& target, const shell::NavigationFacts& facts) {
    switch (classify(target, *site::SITE_URL)) {
      case NavigationVerdict::Site:
        show_site_page(target);
        return;
      case NavigationVerdict::External:
        hand_out->open(target, facts);
        return;
      case NavigationVerdict::Internal:
      case NavigationVerdict::Blocked:
        return;
    }
  };
}

}  // namespace qiro::navigation
