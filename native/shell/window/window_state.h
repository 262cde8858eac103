#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "window/hooks.h"

namespace shell::detail {

// Shared by every handle of one window. The widget pointers are touched on the main thread
// only; they are borrowed from GTK and cleared when the window is destroyed.
struct WindowState {
  std::string label;
  GtkWindow* window = nullptr;
  WebKitWebView* web_view = nullptr;
  WebViewHooks hooks;
};

}  // namespace shell::detail
