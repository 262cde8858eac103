#pragma once

#include <optional>
#include <string>

#include "shell/config/app_config.h"
#include "url/url.h"

namespace qiro::recovery {

// How the splash page begins: trying the site at once, as at start; in its offline state,
// counting down to the next try; or saying that the page stopped working and waiting for the
// retry button.
enum class SplashStart { Connect, Offline, Crashed };

// The address of the window's splash page (its entry's start page) beginning as `start` and
// going to `return_to` instead of the site's address once the site answers. The page asks
// the native side whether `return_to` is a site page before it uses it.
std::string splash_address(const shell::WindowEntry& entry, SplashStart start,
                           const std::optional<url::Url>& return_to);

}  // namespace qiro::recovery
