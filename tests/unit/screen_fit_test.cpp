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

struct MinimumCase {
  const char* name;
  Extent minimum;
  Extent wanted;
  Extent room;
  Extent fitted_minimum;
};

std::ostream& operator<<(std::ostream& out, const MinimumCase& c) { return out << c.name; }

class FitMinimumWithin : public testing::TestWithParam<MinimumCase> {};

// The minimum goes with the size as fit_within makes it: the window can still be made smaller
// than it opens, by the configured proportion, and never has to be larger than its room.
TEST_P(FitMinimumWithin, ShrinksByTheSizesFactor) {
  const auto& c = GetParam();
  const Extent fitted = shell::fit_within(c.wanted, c.room);
  const Extent minimum = shell::fit_minimum_within(c.minimum, c.wanted, fitted, c.room);
  EXPECT_EQ(minimum, c.fitted_minimum);
  EXPECT_LE(minimum.width, fitted.width);
  EXPECT_LE(minimum.height, fitted.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitMinimumWithin,
    testing::Values(MinimumCase{"room_enough", {1024, 640}, {1280, 800}, {1904, 1032}, {1024, 640}},
                    // 1920 x 1080 at scale 2: the size becomes 787 x 492, and 1024 x 640 keeps 4 / 5 of it.
                    MinimumCase{"scale_two_on_full_hd", {1024, 640}, {1280, 800}, {944, 492}, {629, 393}},
                    // A 1024 x 600 netbook: 883 x 552.
                    MinimumCase{"netbook", {1024, 640}, {1280, 800}, {1008, 552}, {706, 441}},
                    // Too wide only: the size halves on both sides, and so does the minimum.
                    MinimumCase{"too_wide_only", {1000, 400}, {2000, 500}, {1000, 1000}, {500, 200}},
                    // A minimum as large as the size is as large as the fitted size, no larger.
                    MinimumCase{"minimum_is_the_size", {1280, 800}, {1280, 800}, {944, 492}, {787, 492}},
                    // Only a minimum width: the height stays free.
                    MinimumCase{"width_only", {1200, 0}, {1280, 800}, {944, 492}, {737, 0}},
                    // A minimum wider than a size that fits is still held to the size and the room.
                    MinimumCase{"wider_than_the_size", {1200, 0}, {1000, 500}, {1100, 1000}, {1000, 0}},
                    MinimumCase{"never_below_one_pixel", {1, 1}, {1280, 800}, {100, 100}, {1, 1}},
                    MinimumCase{"no_room_known", {1024, 640}, {1280, 800}, {0, 0}, {1024, 640}}),
    [](const testing::TestParamInfo<MinimumCase>& info) { return std::string(info.param.name); });

}  // namespace
