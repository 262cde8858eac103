#pragma once

#include "shell/app/app.h"
#include "url/url.h"

namespace qiro {

// Hands `target` to the desktop's default handler, from the pool for blocking work; returns
// at once. When nothing can be started, one line goes to standard error:
// "не открыть <URL> в браузере: <reason>".
void open_external(const shell::AppHandle& app, const url::Url& target);

// Loads `target` in the main window, which passes the navigation hook like any other load.
// Returns at once; nothing happens when the window has gone.
void navigate_main_window(const shell::AppHandle& app, url::Url target);

}  // namespace qiro
