#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "shell/config/context.h"
#include "shell/core/result.h"
#include "shell/window/hooks.h"
#include "shell/window/window_instance.h"

namespace shell::detail {

struct WindowParts {
  WebKitWebContext* web_context = nullptr;
  GtkWindow* parent = nullptr;
  std::function<void(WindowInstance&)> destroyed;  // after the window's widgets are gone
};

// Builds the GTK window and its web view from `entry`, with the hooks attached. Nothing is
// loaded or shown yet, so the caller can restore geometry first.
Result<std::shared_ptr<WindowInstance>> build_window(const AppContext& context, const WindowEntry& entry,
                                                     WebViewHooks hooks, WindowParts parts);

// Starts loading the entry's page, then shows the window as the entry says. A packaged first
// page has WebKit connect to `site_origins` while it loads.
void open_window(WindowInstance& window, const WindowEntry& entry, std::span<const std::string> site_origins);

}  // namespace shell::detail
