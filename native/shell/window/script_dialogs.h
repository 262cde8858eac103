#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "shell/window/hooks.h"
#include "shell/window/web_view_events.h"

namespace shell {

// A page's alert, confirm and prompt as dialogs of the window itself, titled `title` rather
// than with the page's address, modal to the window and in its theme.
void attach_script_dialogs(GtkWindow* window, WebViewEvents& events, std::string title);

// The page's question before the window closes (`dialog`, of its beforeunload), asked as the
// page's other dialogs are, in `texts`: leave (the default) or stay. `answered` hears the
// answer before the page does; a dialog destroyed unanswered tells the page to stay and calls
// nothing. Returns the dialog, shown.
GtkWidget* ask_whether_to_leave(GtkWindow* window, const std::string& title, const CloseTexts& texts,
                                WebKitScriptDialog* dialog, std::function<void(bool leave)> answered);

}  // namespace shell
