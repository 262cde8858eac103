#include "shell/window/find_bar.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchCount, ShowsTheLimitAsMore) {
  EXPECT_EQ(shell::match_count_text(0), "0");
  EXPECT_EQ(shell::match_count_text(1000), "1000");
  EXPECT_EQ(shell::match_count_text(G_MAXUINT), "1000+");
}

}  // namespace
