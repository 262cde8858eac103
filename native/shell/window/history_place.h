#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace shell {

// The address of the history's current entry: the page the view shows (or last showed, when
// its web process has gone), not one still loading. None before anything was shown.
std::optional<std::string> shown_address(WebKitWebView* web_view);

// Loads `address`. When the view shows a packaged page, the new page takes its place in the
// history, as location.replace does there, so going back never lands on it again; any other
// page stays behind the new one. Main thread.
void load_in_place_of_packaged_page(WebKitWebView* web_view, const std::string& address);

}  // namespace shell
