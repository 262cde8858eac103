#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "app/commands.h"
#include "bridge/page_call.h"

namespace shell {

// Receives each page call on the main thread; answers it through the reply, now or later.
using PageCallSink = std::function<void(PageCall, Reply)>;

// Adds the bridge to every page and frame shown with `content`: `window.__QIRO__.invoke` in
// the page's world, and its trusted side in an isolated world that alone can reach the
// native message handler. Replies may be given from any thread.
void install_bridge(WebKitUserContentManager* content, PageCallSink sink);

}  // namespace shell
