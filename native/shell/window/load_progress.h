#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <optional>

#include "shell/config/app_config.h"
#include "shell/window/web_view_events.h"
#include "url/url.h"

namespace shell {

// How long a load runs before its progress line shows: a page that loads within it never
// shows one.
inline constexpr std::chrono::milliseconds kLoadProgressDelay{500};

// When the progress line shows, apart from GTK and WebKit. A load of the top frame shows it
// once kLoadProgressDelay has passed, if the program wants the line for what the load is
// loading then, until that load ends, whatever ended it: loaded, failed, stopped, or another
// load that took its place.
class LoadProgressCourse {
 public:
  // A load began. Returns its number, for the end of its delay.
  unsigned started();
  // kLoadProgressDelay has passed since load number `load` began; `wanted`: the program wants
  // the line for the address the web view loads now. True when the line is to show now.
  bool delay_passed(unsigned load, bool wanted);
  void ended();
  bool shown() const { return shown_; }

 private:
  unsigned load_ = 0;     // the number of the latest load
  bool running_ = false;  // it has not ended
  bool shown_ = false;
};

// A thin line along the top edge of `web_view` (the child of `overlay`), as long as WebKit's
// estimate of the load's progress, in `colour` (none: the theme's). It shows for the loads
// whose address `wanted` answers true for (none: for no load), as LoadProgressCourse has it;
// it lies over the page, so the page never moves, and the pointer goes through it to the page.
// It lives as long as `overlay`.
void attach_load_progress(GtkOverlay* overlay, WebKitWebView* web_view, WebViewEvents& events,
                          std::optional<Rgba> colour, std::function<bool(const url::Url& target)> wanted);

}  // namespace shell
