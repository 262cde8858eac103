#pragma once

#include <chrono>
#include <deque>

namespace qiro::recovery {

// Counts the ends of a window's web process, to tell a page that crashes now and then from
// one that crashes each time it is shown.
class CrashCount {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kLimit = 3;
  static constexpr std::chrono::seconds kPeriod{60};

  // Counts one crash at `now`; true when it is the kLimit-th or later within kPeriod.
  bool too_many(Clock::time_point now);

 private:
  std::deque<Clock::time_point> recent_;  // within kPeriod of the latest, oldest first
};

}  // namespace qiro::recovery
