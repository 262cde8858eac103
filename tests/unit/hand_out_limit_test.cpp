// How often pages may start the desktop's programs: scripted hand-outs at given times, each
// with the verdict it must get.

#include "src/navigation/hand_out_limit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qiro::navigation::HandOutLimit;
using V = HandOutLimit::Verdict;
using std::chrono::milliseconds;

// One call to judge() and the verdict it must get. The steps of a script share one limit, so a
// verdict depends on the steps before it as well as on its own fields.
struct Step {
  // Counted from the script's start, not from the step before; the scripts list their steps in
  // time order.
  int at_ms;
  std::string address;
  bool gesture;
  V verdict;
};

struct Script {
  // Becomes the test's name as it stands, so it must be unique in the suite and made of letters
  // and digits.
  const char* name;
  std::vector<Step> steps;
  std::size_t dropped;  // left to report after the last step
};

// Five distinct addresses without a gesture, `ms` apart from `start`.
std::vector<Step> five(int start, int ms, const std::string& prefix) {
  std::vector<Step> steps;
  steps.reserve(5);
  // The index makes each address distinct, so none of the five can count as a repeat: five(0,
  // 1000, "x:") gives x:0 at 0 ms up to x:4 at 4000 ms.
  for (int i = 0; i < 5; ++i) steps.push_back({start + i * ms, prefix + std::to_string(i), false, V::Open});
  return steps;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class HandOutScript : public testing::TestWithParam<Script> {};

TEST_P(HandOutScript, Verdicts) {
  // A new limit for each script, so no launch or drop carries over from another one.
  HandOutLimit limit;
  // The times are made up and handed to judge(), so ten seconds pass in a script without any
  // waiting.
  const auto start = HandOutLimit::Clock::time_point{} + std::chrono::hours(1);
  for (const auto& step : GetParam().steps)
    EXPECT_EQ(limit.judge(step.address, step.gesture, start + milliseconds(step.at_ms)), step.verdict)
        << step.address << " at " << step.at_ms << " ms";
  // dropped() only reads the count, while take_dropped() returns it and sets it back to zero, so
  // the three checks must stay in this order.
  EXPECT_EQ(limit.dropped(), GetParam().dropped);
  EXPECT_EQ(limit.take_dropped(), GetParam().dropped);
  EXPECT_EQ(limit.dropped(), 0u);
}

// In AnyTenSecondsSlide the launches are at 0 to 4000 ms. At 9999 all five still count, so y:0 is
// dropped; at 10000 the first has left and y:1 opens. At 10500 the other four and y:1 make five
// again, and at 11000 the launch at 1000 has left. In the first script, the repeats at 1999 do not
// restart the two seconds, or the step at 2000 would not open.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandOutScript,
    testing::Values(
        Script{"SameAddressWithinTwoSecondsOpensOnce",
               {{0, "mailto:a", false, V::Open},
                {1999, "mailto:a", false, V::Repeat},
                {1999, "mailto:a", true, V::Repeat},
                {2000, "mailto:a", false, V::Open}},
               0},
        Script{"RepeatsAreNotDrops", five(0, 10, "tel:") + std::vector<Step>{{100, "tel:4", false, V::Repeat}}, 0},
        Script{"SixthWithoutGestureIsDropped",
               five(0, 100, "https://a.example/") + std::vector<Step>{{500, "https://b.example/", false, V::Drop},
                                                                      {9999, "https://c.example/", false, V::Drop}},
               2},
        Script{"AnyTenSecondsSlide",
               five(0, 1000, "x:") + std::vector<Step>{{9999, "y:0", false, V::Drop},
                                                       {10000, "y:1", false, V::Open},
                                                       {10500, "y:2", false, V::Drop},
                                                       {11000, "y:3", false, V::Open}},
               2},
        Script{"AClickAlwaysOpens",
               five(0, 1, "https://a.example/") + std::vector<Step>{{10, "https://click.example/", true, V::Open},
                                                                    {11, "https://b.example/", false, V::Drop},
                                                                    {12, "https://click2.example/", true, V::Open}},
               1},
        Script{"ClicksDoNotUseUpTheLimit",
               std::vector<Step>{{0, "c:0", true, V::Open},
                                 {1, "c:1", true, V::Open},
                                 {2, "c:2", true, V::Open},
                                 {3, "c:3", true, V::Open},
                                 {4, "c:4", true, V::Open},
                                 {5, "c:5", true, V::Open}} +
                   five(10, 1, "n:"),
               0},
        Script{"ADroppedAddressIsNotARepeat",
               five(0, 1, "m:") + std::vector<Step>{{10, "z:", false, V::Drop},
                                                    {20, "z:", false, V::Drop},
                                                    {30, "z:", true, V::Open},
                                                    {40, "z:", true, V::Repeat}},
               2}),
    [](const testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

TEST(HandOutLimit, OpensAgainWhenTheOldestLaunchLeavesTheWindow) {
  HandOutLimit limit;
  const auto start = HandOutLimit::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 5; ++i) limit.judge("a:" + std::to_string(i), false, start + milliseconds(300 * i));
  EXPECT_EQ(limit.judge("b:", false, start + milliseconds(2000)), V::Drop);
  EXPECT_EQ(limit.open_again(), start + std::chrono::seconds(10));
  // Judged at exactly the time open_again() gives: the launch at 0 ms no longer counts once ten
  // full seconds have passed.
  EXPECT_EQ(limit.judge("b:", false, limit.open_again()), V::Open);
}

}  // namespace
