#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app/facility.h"

namespace shell {

namespace single_instance {
class NameOwner;
}

// Keeps one copy of the application per desktop session. The first copy owns the name
// "<identifier>.SingleInstance" on the session bus and serves ExecuteCallback there; a copy
// started later hands its command line and working directory to that method and ends the
// process with status 0 inside setup(); a running copy that gives no answer within 10 s fails
// the later copy's start. Without a reachable bus every copy runs on its own.
class SingleInstance final : public Facility {
 public:
  // Runs on the facility's own bus thread, never on the main thread: GTK work has to be
  // posted. `argv` and `cwd` are the later copy's, as UTF-8. `startup_id` is the desktop's
  // startup notification of its start ("" for none), for the window it brings forward to end.
  using Callback =
      std::function<void(const AppHandle&, std::vector<std::string> argv, std::string cwd, std::string startup_id)>;

  explicit SingleInstance(Callback callback);
  ~SingleInstance() override;

  std::string_view name() const override { return "single-instance"; }
  Status setup(const AppHandle& app) override;
  void exiting(const AppHandle& app) override;

 private:
  Callback callback_;
  std::unique_ptr<single_instance::NameOwner> owner_;  // the first copy's only
};

}  // namespace shell
