// When the load's progress line shows: only once a load of what the program wants it for has
// run past its delay, and never after that load has ended, whatever ended it.

#include "shell/window/load_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::LoadProgressCourse;

// Runs events ("start": a load begins; "site N" / "page N": the delay of the N-th load passes
// while the web view loads a page the program wants the line for, or one it does not; "end":
// the latest load ends) and says after each whether the line shows.
std::string run(const std::vector<std::string>& events) {
  LoadProgressCourse course;
  std::vector<unsigned> loads;
  std::string shown;
  for (const auto& event : events) {
    if (event == "start") {
      loads.push_back(course.started());
    } else if (event.rfind("site ", 0) == 0 || event.rfind("page ", 0) == 0) {
      const bool before = course.shown();
      const bool now = course.delay_passed(loads.at(std::stoul(event.substr(5)) - 1), event[0] == 's');
      // It says "show now" exactly when the line was hidden and shows from then on.
      EXPECT_EQ(now, !before && course.shown()) << event;
    } else if (event == "end") {
      course.ended();
    } else {
      ADD_FAILURE() << "no such event: " << event;
    }
    shown += course.shown() ? '1' : '0';
  }
  return shown;
}

TEST(LoadProgressCourse, ShowsOnlyWhileAWantedLoadRunsPastItsDelay) {
  struct Case {
    const char* name;
    std::vector<std::string> events;
    const char* shown;  // after each event
  };
  const Case kCases[] = {
      {"a slow site load", {"start", "site 1", "end"}, "010"},
      {"a fast site load", {"start", "end", "site 1"}, "000"},
      {"a slow packaged page", {"start", "page 1", "end"}, "000"},
      // The packaged page that takes the place of a site load (the offline splash page).
      {"a site load replaced by a packaged page", {"start", "site 1", "start", "page 2"}, "0100"},
      {"a packaged page that took a site load's place before its delay",
       {"start", "start", "site 1", "page 2"},
       "0000"},
      // Each load waits for its own delay, not for the one before it.
      {"a site load replaced by another", {"start", "start", "site 1", "site 2", "end"}, "00010"},
      {"a shown line starts again with the next load", {"start", "site 1", "start", "site 2"}, "0101"},
      {"an ended load's delay", {"start", "end", "start", "site 1", "end", "site 2"}, "000000"},
  };
  for (const auto& c : kCases) EXPECT_EQ(run(c.events), c.shown) << c.name;
}

}  // namespace
