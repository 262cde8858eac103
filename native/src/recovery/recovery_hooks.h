#pragma once

#include <functional>
#include <optional>

#include "shell/window/hooks.h"
#include "shell/window/window.h"

namespace qiro::recovery {

// A site page that could not be loaded for a network reason gives way to the splash page in
// its offline state, which goes to that page once the site answers again. Other failures are
// left to the web engine.
std::function<bool(const shell::WindowHandle&, const url::Url&, shell::LoadFailure)> load_failed_hook();

// A crashed or killed web process: the page it showed comes back through the splash page's
// probe, or, at the third crash within a minute, the splash page says that the page stopped
// working and waits for the retry button instead of trying again by itself.
std::function<void(const shell::WindowHandle&, const std::optional<url::Url>&)> web_process_ended_hook();

}  // namespace qiro::recovery
