// The early probe's answer and who may take it.

#include "src/site/first_check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>

namespace {

using qiro::site::FirstCheck;
using Clock = FirstCheck::Clock;
using std::chrono::milliseconds;

// A clock the test moves by hand.
struct ManualClock {
  // Atomic, so that it can be read from another thread while the test moves it.
  std::atomic<Clock::rep> ticks{0};
  std::function<Clock::time_point()> reader() {
    // The reader holds a pointer to this clock, so the clock has to outlive the FirstCheck it is
    // given to; the test declares it first for that reason.
    return [this] { return Clock::time_point(Clock::duration(ticks.load())); };
  }
  void advance(milliseconds by) { ticks += std::chrono::duration_cast<Clock::duration>(by).count(); }
};

TEST(FirstCheck, TheFirstCallerTakesOnlyAFreshReachable) {
  struct Case {
    const char* name;
    bool probe_says;
    milliseconds age_when_asked;
    bool first_take;
  };
  const Case cases[] = {
      {"reachable, just now", true, milliseconds(0), true},
      {"reachable, ten seconds ago", true, milliseconds(10000), true},
      {"reachable, a moment over ten seconds ago", true, milliseconds(10001), false},
      {"not reachable", false, milliseconds(0), false},
  };
  for (const auto& c : cases) {
    ManualClock clock;
    FirstCheck check(clock.reader());
    check.start([&] { return c.probe_says; });
    // Nothing waits for the probe before the clock moves; take_reachable() does the waiting.
    clock.advance(c.age_when_asked);
    EXPECT_EQ(check.take_reachable(), c.first_take) << c.name;
    EXPECT_FALSE(check.take_reachable()) << c.name << ": a later caller probes for itself";
  }
}

TEST(FirstCheck, NothingToTakeWithoutAProbe) {
  FirstCheck check;
  EXPECT_FALSE(check.take_reachable());
}

TEST(FirstCheck, TheFirstCallerWaitsForAProbeStillRunning) {
  FirstCheck check;
  std::promise<void> release;
  std::atomic<int> probes{0};
  // The shared future is copied into the probe, which a plain std::future would not allow. The
  // probe stays blocked on it until release is set, so it is surely unfinished when asked.
  check.start([&, released = release.get_future().share()] {
    ++probes;
    released.wait();
    return true;
  });
  check.start([&] {
    ++probes;
    return false;
  });  // a second start is ignored
  // A thread of its own is forced: a deferred call would report deferred instead of timeout in the
  // check below.
  auto taken = std::async(std::launch::async, [&] { return check.take_reachable(); });
  EXPECT_EQ(taken.wait_for(milliseconds(0)), std::future_status::timeout);
  release.set_value();
  ASSERT_EQ(taken.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(taken.get());
  EXPECT_EQ(probes.load(), 1);
}

// The exception must stay inside the check: the caller gets false, as from a probe that found
// nothing, and not a rethrow.
TEST(FirstCheck, AProbeThatThrowsCountsAsUnreachable) {
  FirstCheck check;
  check.start([]() -> bool { throw std::runtime_error("resolver gone"); });
  EXPECT_FALSE(check.take_reachable());
}

}  // namespace
