#include "shell/window/find_bar.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// What the bar asked of WebKit and what WebKit said, in order: 'n' next, 'p' previous, 'r' a
// search started again, a number WebKit's count of the matches.
struct PositionCase {
  const char* name;
  std::string events;
  std::string shown;
};

std::ostream& operator<<(std::ostream& out, const PositionCase& c) { return out << c.name; }

class MatchPositionText : public testing::TestWithParam<PositionCase> {};

TEST_P(MatchPositionText, FollowsTheSteps) {
  shell::MatchPosition position;
  position.restart();
  for (std::size_t i = 0; i < GetParam().events.size(); ++i) {
    const char event = GetParam().events[i];
    if (event == 'n') {
      position.next();
    } else if (event == 'p') {
      position.previous();
    } else if (event == 'r') {
      position.restart();
    } else if (event == 'M') {
      position.counted(G_MAXUINT);
    } else {
      std::size_t end = i;
      while (end < GetParam().events.size() && std::isdigit(static_cast<unsigned char>(GetParam().events[end]))) ++end;
      position.counted(static_cast<guint>(std::stoul(GetParam().events.substr(i, end - i))));
      i = end - 1;
    }
  }
  EXPECT_EQ(position.text("of"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchPositionText,
                         testing::Values(PositionCase{"nothing_before_the_count", "", ""},
                                         PositionCase{"a_search_is_at_the_first", "8", "1 of 8"},
                                         PositionCase{"next", "8n", "2 of 8"},
                                         PositionCase{"next_wraps_to_the_first", "3nnn", "1 of 3"},
                                         PositionCase{"previous_wraps_to_the_last", "8p", "8 of 8"},
                                         PositionCase{"back_and_forth", "8nnnp", "3 of 8"},
                                         // Enter pressed before WebKit has counted: the steps count once it has.
                                         PositionCase{"steps_before_the_count", "nnnn3", "2 of 3"},
                                         PositionCase{"back_before_the_count", "p5", "5 of 5"},
                                         // A new text starts at the first match again, and waits for its own count.
                                         PositionCase{"a_new_search_starts_again", "8nnr", ""},
                                         PositionCase{"a_new_search_counted", "8nnr4", "1 of 4"},
                                         PositionCase{"no_match", "0", "0 of 0"},
                                         PositionCase{"no_match_after_steps", "nn0", "0 of 0"},
                                         PositionCase{"more_than_counted", "M", "1 of 1000+"},
                                         PositionCase{"more_than_counted_past_the_limit", "Mnn", "3 of 1000+"},
                                         PositionCase{"back_past_the_first_of_more_than_counted", "Mp", "1000+"},
                                         // The page changed under the bar: the count that came last counts.
                                         PositionCase{"counted_again", "8nnnn2", "1 of 2"}),
                         [](const testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

TEST(MatchPositionText, PutsTheLanguagesWordBetween) {
  shell::MatchPosition position;
  position.counted(8);
  position.next();
  EXPECT_EQ(position.text("из"), "2 из 8");
}

}  // namespace
