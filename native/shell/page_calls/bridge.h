#pragma once

// A page call, from the page to its answer, in the order this folder reads:
//   page_world.js      window.__QIRO__.invoke(cmd, args) in the page's own world;
//   isolated_world.js  the trusted side in an isolated world, which adds the calling frame's
//                      real address and posts to the native handler;
//   bridge.cpp         installs both and receives each message on the main thread;
//   page_call.cpp      reads the message, leaving the arguments as text;
//   dispatch.cpp       the access rules (shell/access), then the program's command handler or
//                      the core commands (core_commands/), which alone read the arguments;
//   reply.h            the one answer, a JSON text or a refusal that rejects the promise;
//   refusal.h          the two refusals' texts, and how a name of any kind gets back intact.

#include <webkit2/webkit2.h>

#include <memory>

#include "shell/page_calls/command_table.h"
#include "shell/window/window.h"

namespace shell {

// Adds the bridge to every page and frame that `window` shows: `window.__QIRO__.invoke` in
// the page's world, and its trusted side in an isolated world that alone can reach the native
// message handler. Calls go to `table` as coming from `window`.
void install_bridge(WebKitUserContentManager* content, std::weak_ptr<const CommandTable> table,
                    WeakWindowHandle window);

}  // namespace shell
