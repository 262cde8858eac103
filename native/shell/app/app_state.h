#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <vector>

#include "shell/app/app.h"
#include "shell/core/gobject_ref.h"
#include "shell/page_calls/command_table.h"
#include "shell/window/notifications/notification_origins.h"
#include "shell/window/window_registry.h"

namespace shell::detail {

struct AppState {
  AppContext context;
  std::vector<std::unique_ptr<Facility>> facilities;
  SetupStep setup;

  std::shared_ptr<WindowRegistry> windows = std::make_shared<WindowRegistry>();
  // What the windows' page calls reach; shares the registry.
  std::shared_ptr<CommandTable> commands;

  // Main thread only.
  GRef<WebKitWebContext> web_context;  // made for the first window
  std::shared_ptr<NotificationOrigins> notification_origins = std::make_shared<NotificationOrigins>();
  bool exiting = false;
};

}  // namespace shell::detail
