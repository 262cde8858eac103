#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace shell {

enum class NoticeKind { Info, Error };

// A bar over the lower edge of the web view, in the overlay the window holds it in (the find
// bar's), with `text`, a button `button_label` (none when it is empty) and a close button. It
// takes the place of a notice bar shown before, and goes when it is closed or its button
// pressed. Over the page rather than under it: the page keeps its size.
void show_notice_bar(WebKitWebView* web_view, NoticeKind kind, const std::string& text, const std::string& button_label,
                     std::function<void()> on_button);

}  // namespace shell
