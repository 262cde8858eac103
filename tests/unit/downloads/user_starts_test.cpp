/*
 * Replays a history of loads into a UserStarts, then asks take() whether a download of kFile was
 * started by the user. navigation() records an address with whether a gesture was behind it, and
 * new_window() hands its click on to the next navigation of that address. The latest load decides,
 * take() uses the answer up, and enough loads of other addresses push an old click out.
 */
#include "shell/window/downloads/user_starts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using shell::UserStarts;

const std::string kFile = "https://gemlot.ru/export/scores.csv";

struct StartsCase {
  const char* what;
  // Builds the history on a fresh UserStarts, so no case sees the loads of another.
  std::function<void(UserStarts&)> before;
  bool by_user;
};

class DownloadStartedByUser : public testing::TestWithParam<StartsCase> {};

TEST_P(DownloadStartedByUser, FollowsTheLastLoadOfItsAddress) {
  UserStarts starts;
  GetParam().before(starts);
  EXPECT_EQ(starts.take(kFile), GetParam().by_user) << GetParam().what;
}

// Addresses are compared whole: a click on kFile with "?x" added says nothing of kFile itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadStartedByUser,
    testing::Values(StartsCase{"a click", [](UserStarts& s) { s.navigation(kFile, true); }, true},
                    StartsCase{"a script", [](UserStarts& s) { s.navigation(kFile, false); }, false},
                    StartsCase{"never loaded", [](UserStarts&) {}, false},
                    StartsCase{"another address clicked", [](UserStarts& s) { s.navigation(kFile + "?x", true); },
                               false},
                    StartsCase{"a script after a click",
                               [](UserStarts& s) {
                                 s.navigation(kFile, true);
                                 // This load replaces the click: a script that loads the same
                                 // address afterwards must not pass for the user.
                                 s.navigation(kFile, false);
                               },
                               false},
                    StartsCase{"a click after a script",
                               [](UserStarts& s) {
                                 s.navigation(kFile, false);
                                 s.navigation(kFile, true);
                               },
                               true},
                    // A clicked link to a new window loads in the window itself, without a gesture.
                    StartsCase{"a clicked new-window link, loaded in the window",
                               [](UserStarts& s) {
                                 s.new_window(kFile, true);
                                 // The false here is overruled by the click that new_window() left
                                 // for this address.
                                 s.navigation(kFile, false);
                               },
                               true},
                    StartsCase{"only the window's own load keeps the click",
                               [](UserStarts& s) {
                                 s.new_window(kFile, true);
                                 s.navigation(kFile, false);
                                 // The click was spent on the load before, so this one stands on
                                 // its own false and is the one take() sees.
                                 s.navigation(kFile, false);
                               },
                               false},
                    StartsCase{"a script's new window",
                               [](UserStarts& s) {
                                 s.new_window(kFile, false);
                                 // A new window opened without a gesture has nothing to hand on.
                                 s.navigation(kFile, false);
                               },
                               false},
                    StartsCase{"a click gone out of memory",
                               [](UserStarts& s) {
                                 s.navigation(kFile, true);
                                 // The suffix makes the addresses differ from kFile and from each
                                 // other, so kKept newer ones fill the memory and the click is
                                 // dropped.
                                 for (std::size_t i = 0; i < UserStarts::kKept; ++i)
                                   s.navigation(kFile + std::to_string(i), false);
                               },
                               false},
                    StartsCase{"a click kept under many loads of other addresses",
                               [](UserStarts& s) {
                                 s.navigation(kFile, true);
                                 // One load fewer than above: kKept - 1 others and kFile make
                                 // exactly kKept, so the click is still held. Together the two
                                 // cases pin the limit from both sides.
                                 for (std::size_t i = 0; i + 1 < UserStarts::kKept; ++i)
                                   s.navigation(kFile + std::to_string(i), false);
                               },
                               true}));

// The second take() comes with no load in between, so a page cannot draw several downloads from
// one click.
TEST(DownloadStartedByUser, AClickStartsOneDownloadOnly) {
  UserStarts starts;
  starts.navigation(kFile, true);
  EXPECT_TRUE(starts.take(kFile));
  EXPECT_FALSE(starts.take(kFile));
}

}  // namespace
