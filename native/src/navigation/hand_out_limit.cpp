/*
 * Judges each address against two queues of past launches, which are pruned first.
 */
#include "src/navigation/hand_out_limit.h"

#include <algorithm>

namespace qiro::navigation {

// Both queues run oldest first, so `now` must not go backwards between calls.
void HandOutLimit::forget_before(Clock::time_point now) {
  while (!recent_.empty() && now - recent_.front().at >= kRepeatWindow) recent_.pop_front();
  while (!without_gesture_.empty() && now - without_gesture_.front() >= kBurstWindow) without_gesture_.pop_front();
}

HandOutLimit::Verdict HandOutLimit::judge(std::string_view address, bool user_gesture, Clock::time_point now) {
  forget_before(now);
  // Tested before the limit, so a repeat neither takes a slot nor counts as dropped.
  if (std::ranges::any_of(recent_, [&](const Opened& opened) { return opened.address == address; }))
    return Verdict::Repeat;
  if (!user_gesture) {
    if (without_gesture_.size() >= kBurstLaunches) {
      ++dropped_;
      return Verdict::Drop;
    }
    without_gesture_.push_back(now);
  }
  recent_.push_back(Opened{std::string(address), now});
  return Verdict::Open;
}

HandOutLimit::Clock::time_point HandOutLimit::open_again() const {
  if (without_gesture_.size() < kBurstLaunches) return Clock::time_point::min();
  // After launches at 0, 1, 2, 3 and 4 s, the next slot comes at 10 s.
  return without_gesture_.front() + kBurstWindow;
}

}  // namespace qiro::navigation
