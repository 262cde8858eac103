/*
 * Turns the verdict of classify into action for loads in the window and for requests to open a new
 * one. Both hooks send external addresses through HandOut and report refusals through the same
 * helpers; they differ in what they do with site and packaged pages. Given the same HandOut, they
 * count against one limit.
 */
#include "src/navigation/hooks.h"

#include "src/navigation/classify.h"
#include "src/site/site_url.h"

namespace qiro::navigation {
namespace {

// The web engine's own empty documents (about:blank, about:srcdoc) are asked about for the
// frames a page makes, not as addresses anyone tried to open: they go nowhere without a word.
bool worth_telling(const url::Url& blocked) { return blocked.scheme() != "about"; }

void hand_out_or_tell(HandOut& hand_out, const TellRefusal& tell, const shell::WindowHandle& window,
                      const url::Url& target, const shell::NavigationFacts& facts) {
  // Only a drop by the limit is told. A repeat within the window also starts nothing, but open
  // returns true for it.
  if (!hand_out.open(target, facts)) tell(window, Refusal::DroppedHandOut);
}

void tell_blocked(const TellRefusal& tell, const shell::WindowHandle& window, const url::Url& target) {
  if (worth_telling(target)) tell(window, Refusal::BlockedAddress);
}

}  // namespace

std::function<shell::NavigationAnswer(const shell::WindowHandle&, const url::Url&, const shell::NavigationFacts&)>
navigation_hook(std::shared_ptr<HandOut> hand_out, TellRefusal tell) {
  // The hook shares ownership of the HandOut, which must not be null. `tell` must hold a callable.
  return [hand_out = std::move(hand_out), tell = std::move(tell)](
             const shell::WindowHandle& window, const url::Url& target, const shell::NavigationFacts& facts) {
    switch (classify(target, *site::SITE_URL)) {
      case NavigationVerdict::Internal:
      case NavigationVerdict::Site:
        return shell::NavigationAnswer::Allow;
      case NavigationVerdict::External:
        hand_out_or_tell(*hand_out, tell, window, target, facts);
        // Cancelled whether or not the limit let the address through: the window keeps its page in
        // both cases.
        return shell::NavigationAnswer::Cancel;
      case NavigationVerdict::Blocked:
        tell_blocked(tell, window, target);
        // Falls to the final Cancel, which also answers for a verdict outside the enumerators.
        break;
    }
    return shell::NavigationAnswer::Cancel;
  };
}

std::function<void(const shell::WindowHandle&, const url::Url&, const shell::NavigationFacts&)> new_window_hook(
    std::function<void(const url::Url&)> show_site_page, std::shared_ptr<HandOut> hand_out, TellRefusal tell) {
  return [show_site_page = std::move(show_site_page), hand_out = std::move(hand_out), tell = std::move(tell)](
             const shell::WindowHandle& window, const url::Url& target, const shell::NavigationFacts& facts) {
    switch (classify(target, *site::SITE_URL)) {
      case NavigationVerdict::Site:
        // The page takes the place of what is shown instead of getting a window, and no user
        // gesture is required for it.
        show_site_page(target);
        return;
      case NavigationVerdict::External:
        hand_out_or_tell(*hand_out, tell, window, target, facts);
        return;
      case NavigationVerdict::Blocked:
        tell_blocked(tell, window, target);
        return;
      case NavigationVerdict::Internal:
        // A packaged page may load in the window, but a request to open one in a new window is
        // ignored without a notice.
        return;
    }
  };
}

}  // namespace qiro::navigation
