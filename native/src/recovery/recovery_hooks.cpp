#include "src/recovery/recovery_hooks.h"

#include <memory>

#include "shell/window/history_place.h"
#include "src/navigation/classify.h"
#include "src/recovery/crash_count.h"
#include "src/recovery/splash_address.h"
#include "src/site/site_url.h"

namespace qiro::recovery {
namespace {

using navigation::NavigationVerdict;

NavigationVerdict verdict_of(const url::Url& address) { return navigation::classify(address, *site::SITE_URL); }

}  // namespace

std::function<bool(const shell::WindowHandle&, const url::Url&, shell::LoadFailure)> load_failed_hook() {
  return [](const shell::WindowHandle& window, const url::Url& failing, shell::LoadFailure why) {
    if (why != shell::LoadFailure::Network || verdict_of(failing) != NavigationVerdict::Site) return false;
    // Not behind the page that was shown, when that was a splash page itself: going back must
    // not land on a page that only ever moves on.
    window.run_on_web_view([address = splash_address(window.entry(), SplashStart::Offline, failing)](
                               WebKitWebView* view) { shell::load_in_place_of_packaged_page(view, address); });
    return true;
  };
}

std::function<void(const shell::WindowHandle&, const std::optional<url::Url>&)> web_process_ended_hook() {
  return [crashes = std::make_shared<CrashCount>()](const shell::WindowHandle& window,
                                                    const std::optional<url::Url>& shown) {
    const bool too_many = crashes->too_many(CrashCount::Clock::now());
    const auto verdict = shown ? verdict_of(*shown) : NavigationVerdict::Blocked;
    if (verdict == NavigationVerdict::Internal && !too_many) {
      // A packaged page comes back as it was, whatever it was told in its address.
      window.run_on_web_view([](WebKitWebView* view) { webkit_web_view_reload(view); });
      return;
    }
    const auto return_to = verdict == NavigationVerdict::Site ? shown : std::nullopt;
    window.navigate(splash_address(window.entry(), too_many ? SplashStart::Crashed : SplashStart::Connect, return_to));
  };
}

}  // namespace qiro::recovery
