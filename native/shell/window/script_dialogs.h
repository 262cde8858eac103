#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "shell/window/web_view_events.h"

namespace shell {

// A page's alert, confirm and prompt as dialogs of the window itself, titled `title` rather
// than with the page's address, modal to the window and in its theme. The question before
// leaving a page stays WebKit's own.
void attach_script_dialogs(GtkWindow* window, WebViewEvents& events, std::string title);

}  // namespace shell
