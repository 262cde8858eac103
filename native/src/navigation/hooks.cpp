#include "src/navigation/hooks.h"

#include "src/lib/external.h"
#include "src/navigation/classify.h"
#include "src/site/site_url.h"

namespace qiro::navigation {

std::function<shell::NavigationAnswer(const shell::WindowHandle&, const url::Url&, const shell::NavigationFacts&)>
navigation_hook(std::shared_ptr<HandOff> hand_off) {
  return [hand_off = std::move(hand_off)](const shell::WindowHandle&, const url::Url& target,
                                          const shell::NavigationFacts& facts) {
    switch (classify(target, *site::SITE_URL)) {
      case NavigationVerdict::Internal:
      case NavigationVerdict::Site:
        return shell::NavigationAnswer::Allow;
      case NavigationVerdict::External:
        hand_off->open(target, facts);
        return shell::NavigationAnswer::Cancel;
      case NavigationVerdict::Blocked:
        break;
    }
    return shell::NavigationAnswer::Cancel;
  };
}

std::function<void(const shell::WindowHandle&, const url::Url&, const shell::NavigationFacts&)> new_window_hook(
    shell::AppHandle app, std::shared_ptr<HandOff> hand_off) {
  return [app = std::move(app), hand_off = std::move(hand_off)](const shell::WindowHandle&, const url::Url& target,
                                                                const shell::NavigationFacts& facts) {
    switch (classify(target, *site::SITE_URL)) {
      case NavigationVerdict::Site:
        navigate_main_window(app, target);
        return;
      case NavigationVerdict::External:
        hand_off->open(target, facts);
        return;
      case NavigationVerdict::Internal:
      case NavigationVerdict::Blocked:
        return;
    }
  };
}

}  // namespace qiro::navigation
