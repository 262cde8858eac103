#pragma once

#include "shell/app/app.h"
#include "url/url.h"

namespace qiro::navigation {

// Hands `target` to the desktop's default handler, from the pool for blocking work; returns
// at once. When nothing can be started, one line goes to standard error:
// "не открыть <URL> в браузере: <reason>".
void open_external(const shell::AppHandle& app, const url::Url& target);

}  // namespace qiro::navigation
