#pragma once

#include <webkit2/webkit2.h>

#include "shell/window/web_view_events.h"

namespace shell {

// Whether the page's context menu offers an item. It offers only what acts on the page in
// place (back, forward, reload, stop, copying, editing, spelling, media controls), never
// what would open a window or save a file: the window opens no second window, and a
// download there is not the user's choice. The inspector only with developer tools on.
// Items WebKit adds without a public action of their own are dropped too.
bool offered_in_context_menu(WebKitContextMenuAction action, bool developer_tools);

// Trims every context menu of the web view to what it offers, submenus included; a menu left
// empty is not shown.
void attach_context_menu_policy(WebViewEvents& events, bool developer_tools);

}  // namespace shell
