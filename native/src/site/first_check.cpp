/*
 * Runs one probe on a pool thread and hands its answer to a single caller through a State that
 * both sides hold and guard with its mutex. A take that comes before start() returns false at once
 * and leaves the later answer available.
 */
#include "src/site/first_check.h"

#include <condition_variable>
#include <mutex>

#include "shell/core/blocking_pool.h"

namespace qiro::site {

struct FirstCheck::State {
  std::function<Clock::time_point()> now;
  std::mutex mutex;
  std::condition_variable answered;
  bool started = false;
  bool finished = false;
  bool taken = false;
  bool reachable = false;
  Clock::time_point started_at;
};

FirstCheck::FirstCheck(std::function<Clock::time_point()> now) : state_(std::make_shared<State>()) {
  state_->now = std::move(now);
}

void FirstCheck::start(std::function<bool()> probe) {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->started) return;
    state_->started = true;
    state_->started_at = state_->now();
  }
  shell::run_blocking([state = state_, probe = std::move(probe)] {
    bool reachable = false;
    try {
      reachable = probe();
    } catch (...) {
      // A probe that fails to finish counts as unreachable.
    }
    std::lock_guard lock(state->mutex);
    state->reachable = reachable;
    state->finished = true;
    state->answered.notify_all();
  });
}

bool FirstCheck::take_reachable() {
  State& state = *state_;
  std::unique_lock lock(state.mutex);
  if (!state.started || state.taken) return false;
  // Set before the wait, which releases the mutex, so a second caller arriving meanwhile gets
  // false at once.
  state.taken = true;
  state.answered.wait(lock, [&] { return state.finished; });
  // Age counts from the probe's start: one that took 11 s is stale as it answers.
  return state.reachable && state.now() - state.started_at <= kFreshFor;
}

FirstCheck& first_check() {
  static FirstCheck* instance = new FirstCheck();  // never destroyed: pool threads may use it at exit
  return *instance;
}

}  // namespace qiro::site
