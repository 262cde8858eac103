#include "shell/window/screen_fit.h"

#include <gtest/gtest.h>

namespace {

using shell::Extent;

struct FitCase {
  const char* name;
  Extent wanted;
  Extent room;
  Extent fitted;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c) { return out << c.name; }

class FitWithin : public testing::TestWithParam<FitCase> {};

TEST_P(FitWithin, ShrinksKeepingTheShape) {
  EXPECT_EQ(shell::fit_within(GetParam().wanted, GetParam().room), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitWithin,
    testing::Values(FitCase{"fits", {1280, 800}, {1904, 1032}, {1280, 800}},
                    FitCase{"exactly_the_room", {1280, 800}, {1280, 800}, {1280, 800}},
                    // A 1920 x 1080 screen at scale 2 is 960 x 540 logical; less the frame, 944 x 492.
                    FitCase{"scale_two_on_full_hd", {1280, 800}, {944, 492}, {787, 492}},
                    FitCase{"minimum_at_scale_two", {1024, 640}, {944, 492}, {787, 492}},
                    FitCase{"too_wide_only", {2000, 500}, {1000, 1000}, {1000, 250}},
                    FitCase{"too_tall_only", {500, 2000}, {1000, 1000}, {250, 1000}},
                    // The short side is rounded down: never past the room's edge.
                    FitCase{"rounded_down", {1000, 999}, {500, 2000}, {500, 499}},
                    FitCase{"never_below_one_pixel", {10000, 1}, {100, 100}, {100, 1}},
                    FitCase{"no_room_known", {1280, 800}, {0, 0}, {1280, 800}}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(FitMinimumWithin, FitsTheRoomAndNeverExceedsTheSize) {
  EXPECT_EQ(shell::fit_minimum_within({1024, 640}, {944, 492}, {787, 492}), (Extent{787, 492}));
  EXPECT_EQ(shell::fit_minimum_within({1024, 640}, {1904, 1032}, {1280, 800}), (Extent{1024, 640}));
  // A minimum of another shape than the size would come out above it on one side: held to it.
  EXPECT_EQ(shell::fit_minimum_within({1000, 500}, {1000, 1000}, {1000, 250}), (Extent{1000, 250}));
  // Only a minimum width: the height stays free.
  EXPECT_EQ(shell::fit_minimum_within({1200, 0}, {944, 492}, {944, 492}), (Extent{944, 0}));
}

}  // namespace
