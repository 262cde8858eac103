#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app/facility.h"
#include "shell/config/context.h"
#include "shell/core/result.h"
#include "shell/page_calls/reply.h"
#include "shell/window/hooks.h"
#include "shell/window/notifications/notification_origins.h"
#include "shell/window/window.h"

namespace shell {

namespace detail {
struct AppState;
}

// The running application as its users see it: cheap to copy, every copy keeping it alive.
// Window lookup and the facilities may be reached from any thread.
class AppHandle {
 public:
  explicit AppHandle(std::shared_ptr<detail::AppState> state);

  // An application that has no window and runs no loop, as a facility sees it before the
  // first window exists: for driving a facility on its own.
  static AppHandle without_windows(const AppContext& context);

  const AppContext& context() const;

  std::optional<WindowHandle> window(std::string_view label) const;

  template <typename F>
  F* facility() const {
    for (Facility* f : facilities())
      if (auto* wanted = dynamic_cast<F*>(f)) return wanted;
    return nullptr;
  }

  // Main thread only: the origins whose pages may, and may not, show notifications without
  // asking, for every web process from now on (notification_origins.h).
  void set_notification_origins(NotificationOrigins origins) const;

  // Main thread only: builds a window from `entry`, runs the facilities' window-created hooks,
  // starts loading its page and shows it as the entry says.
  Result<WindowHandle> create_window(const WindowEntry& entry, WebViewHooks hooks) const;

 private:
  friend class App;
  std::vector<Facility*> facilities() const;

  std::shared_ptr<detail::AppState> state_;
};

// Runs once on the loop's first turn, after the windows marked `create` exist. An error stops
// the start.
using SetupStep = std::function<Status(const AppHandle&)>;

// A built application, ready to run its event loop on the calling (main) thread.
class App {
 public:
  const AppHandle& handle() const { return handle_; }

  // Runs the GTK event loop until the last window has gone, then ends the process with
  // status 0. Never returns.
  [[noreturn]] void run() &&;

 private:
  friend class AppBuilder;
  explicit App(AppHandle handle) : handle_(std::move(handle)) {}
  AppHandle handle_;
};

class AppBuilder {
 public:
  // Facilities are set up in the order they are registered here.
  AppBuilder& register_facility(std::unique_ptr<Facility> facility);
  // Replaces the default handler, which takes no command.
  AppBuilder& command_handler(CommandHandler handler);
  // Replaces the default setup step, which does nothing.
  AppBuilder& setup(SetupStep step);

  // Starts the windowing system (a fatal stop when there is no display) and sets up the
  // facilities in order. A facility's error is returned, naming the facility.
  Result<App> build(const AppContext& context) &&;

 private:
  std::vector<std::unique_ptr<Facility>> facilities_;
  CommandHandler command_handler_ = [](Invocation&) { return false; };
  SetupStep setup_ = [](const AppHandle&) { return Status{}; };
};

}  // namespace shell
