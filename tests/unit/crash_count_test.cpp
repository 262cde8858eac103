// The count that tells a page that crashes now and then from a crash loop.

#include "src/recovery/crash_count.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qiro::recovery::CrashCount;

TEST(CrashCount, ThirdCrashWithinAMinuteIsTooMany) {
  using std::chrono::seconds;
  struct Case {
    const char* what;
    std::vector<int> at;         // seconds
    std::vector<bool> too_many;  // the answer for each
  };
  const Case cases[] = {
      {"now and then", {0, 61, 122, 183}, {false, false, false, false}},
      {"three in a minute", {0, 10, 20}, {false, false, true}},
      {"and every one after", {0, 10, 20, 30}, {false, false, true, true}},
      {"the first has aged out", {0, 30, 60, 70}, {false, false, false, true}},
      {"just inside the minute", {0, 1, 59}, {false, false, true}},
      {"the same moment", {5, 5, 5}, {false, false, true}},
  };
  for (const auto& c : cases) {
    CrashCount count;
    const CrashCount::Clock::time_point start{};
    for (std::size_t i = 0; i < c.at.size(); ++i)
      EXPECT_EQ(count.too_many(start + seconds(c.at[i])), c.too_many[i]) << c.what << ", crash " << i + 1;
  }
}

}  // namespace
