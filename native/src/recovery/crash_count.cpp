/*
 * Counts crashes in a sliding period.
 */
#include "src/recovery/crash_count.h"

namespace qiro::recovery {

bool CrashCount::too_many(Clock::time_point now) {
  while (!recent_.empty() && now - recent_.front() >= kPeriod) recent_.pop_front();
  recent_.push_back(now);
  // Crashes at 0, 30 and 59 s give true; with the third at 60 s, the first has expired.
  return recent_.size() >= static_cast<std::size_t>(kLimit);
}

}  // namespace qiro::recovery
