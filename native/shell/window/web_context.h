#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "shell/config/context.h"
#include "shell/core/gobject_ref.h"

namespace shell {

// Where the windows' web data (cookies, storage) lives: the configured folder, or the user's
// data folder named by the application identifier.
std::string web_data_directory(const AppContext& context);

// The web context every window shares: persistent cookies and storage unless it is incognito,
// the packaged pages served in-process, the configured proxy.
GRef<WebKitWebContext> make_web_context(const AppContext& context);

}  // namespace shell
