#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace qiro::site {

// A reachability answer found before the splash page asks for it. One probe starts on the
// pool for blocking work as soon as the program knows it is the copy that shows the window;
// the page's first check takes that answer when the site answered, and not long ago, instead
// of waiting for a probe of its own. Only a "reachable" is ever taken, and only once: a site
// that did not answer is probed again, and every later check probes afresh.
class FirstCheck {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kFreshFor{10};

  explicit FirstCheck(std::function<Clock::time_point()> now = Clock::now);

  // Runs `probe` on the pool for blocking work. Once; later calls do nothing.
  void start(std::function<bool()> probe);

  // Blocks (so never on the main thread) until the early probe has answered. True for the
  // first caller only, and only when the probe found the site reachable and started at most
  // kFreshFor before now; false when no probe was started.
  bool take_reachable();

 private:
  struct State;
  std::shared_ptr<State> state_;  // shared with the probe, which may outlive this object
};

// The program's one, used by check_site.
FirstCheck& first_check();

}  // namespace qiro::site
