#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "shell/config/app_config.h"
#include "shell/window/close_course.h"
#include "shell/window/connection_warm_up.h"
#include "shell/window/hooks.h"
#include "shell/window/web_view_events.h"

namespace shell::detail {

// Shared by every handle of one window. The widget pointers are touched on the main thread
// only; they are borrowed from GTK and cleared when the window is destroyed.
struct WindowInstance {
  std::string label;
  const WindowEntry* entry = nullptr;  // what it was built from; lives in the static configuration
  GtkWindow* window = nullptr;
  WebKitWebView* web_view = nullptr;
  WebViewHooks hooks;
  WebViewEvents events;  // every signal of the web view
  ConnectionWarmUp warm_up;
  CloseCourse close;  // close_through_page.h
};

}  // namespace shell::detail
