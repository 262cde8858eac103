#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <mutex>
#include <vector>

#include "app/app.h"
#include "core/gobject_ref.h"
#include "window/window_state.h"

namespace shell::detail {

struct AppState {
  AppContext context;
  std::vector<std::unique_ptr<Facility>> facilities;
  CommandHandler command_handler;
  SetupStep setup;

  std::mutex windows_mutex;  // lookups come from any thread
  std::vector<std::shared_ptr<WindowState>> windows;

  // Main thread only.
  GRef<WebKitWebContext> web_context;  // made for the first window
  bool exiting = false;
};

}  // namespace shell::detail
