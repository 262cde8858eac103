#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <span>
#include <string>

#include "shell/config/app_config.h"
#include "shell/core/gobject_ref.h"

namespace shell {

// The GTK side of a window entry: title, sizes (made smaller where the monitor cannot hold
// them), placement, decorations, task-bar behaviour, icons and background. Applied before the
// window is first shown.
void apply_window_entry(GtkWindow* window, const WindowEntry& entry, std::span<const WindowIcon> icons);

// The entry's theme variant, for every window: GTK parses the whole theme again each time it is
// set (some 20 ms), so it is set once the page has started loading.
void apply_theme(const WindowEntry& entry);

// The WebKit side: JavaScript, developer tools, user agent, background throttling.
GRef<WebKitSettings> make_web_settings(const WindowEntry& entry);

// The entry's start page as an absolute URL: a relative one names a packaged page.
std::string start_url(const WindowEntry& entry);

GdkRGBA to_gdk(const Rgba& color);

}  // namespace shell
