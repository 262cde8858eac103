#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "shell/config/context.h"
#include "shell/core/gobject_ref.h"

namespace shell {

// Where a window's web data (cookies, storage) lives: the entry's own folder, or the user's
// data folder named by the application identifier.
std::string web_data_directory(const AppContext& context, const WindowEntry& entry);

// The web context for windows built from `entry`: persistent cookies and storage unless the
// entry is incognito, the packaged pages served in-process, the entry's proxy.
GRef<WebKitWebContext> make_web_context(const AppContext& context, const WindowEntry& entry);

}  // namespace shell
