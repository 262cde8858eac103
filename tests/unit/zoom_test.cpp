/*
 * Checks the zoom arithmetic: a step in or out moves by 0.2, reset gives 1.0, and the result is
 * held to 0.2 through 10.0.
 */
#include "shell/window/zoom.h"

#include <gtest/gtest.h>

namespace {

using shell::ZoomStep;

struct StepCase {
  double from;
  ZoomStep step;
  double to;
};

class Zoomed : public testing::TestWithParam<StepCase> {};

TEST_P(Zoomed, StepsAndClamps) { EXPECT_DOUBLE_EQ(shell::zoomed(GetParam().from, GetParam().step), GetParam().to); }

// Overshooting lands on the limit: 9.9 + 0.2 gives 10.0 and 0.3 - 0.2 gives 0.2.
INSTANTIATE_TEST_SUITE_P(Cases, Zoomed,
                         testing::Values(StepCase{1.0, ZoomStep::In, 1.2}, StepCase{1.0, ZoomStep::Out, 0.8},
                                         StepCase{9.9, ZoomStep::In, 10.0}, StepCase{10.0, ZoomStep::In, 10.0},
                                         StepCase{0.3, ZoomStep::Out, 0.2}, StepCase{0.2, ZoomStep::Out, 0.2},
                                         StepCase{3.4, ZoomStep::Reset, 1.0}, StepCase{0.2, ZoomStep::Reset, 1.0}));

TEST(Zoomed, RepeatedStepsDoNotDrift) {
  double level = 1.0;
  for (int i = 0; i < 5; ++i) level = shell::zoomed(level, ZoomStep::In);
  // Exact comparison is intended: binary cannot hold 0.2, so plain repeated addition could leave
  // an error in the last bits.
  EXPECT_EQ(level, 2.0);
  for (int i = 0; i < 5; ++i) level = shell::zoomed(level, ZoomStep::Out);
  EXPECT_EQ(level, 1.0);
  for (int i = 0; i < 100; ++i) level = shell::zoomed(level, ZoomStep::In);
  EXPECT_EQ(level, 10.0);
}

}  // namespace
