// What a new window is given from its saved record, and what is recorded when there is none.

#include "shell/facilities/window_state/record_sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_window.h"
#include "shell/facilities/window_state/record_cache.h"

namespace {

using shell::window_state::Aspect;
using shell::window_state::has_corner_on_monitor;
using shell::window_state::RecordCache;
using shell::window_state::RecordMap;
using shell::window_state::WindowAspects;
using shell::window_state::WindowRecord;
using window_state_test::FakeMonitors;
using window_state_test::FakeWindow;
using window_state_test::kFullHd;
using window_state_test::kProgramAspects;
using window_state_test::MonitorArea;
using Operations = std::vector<std::string>;

// One rectangle, the monitors present, and whether at least one corner of the rectangle lies on
// one of them.
struct CornerCase {
  const char* name;
  WindowRecord record;
  std::vector<MonitorArea> monitors;
  bool on_monitor;
};

std::ostream& operator<<(std::ostream& out, const CornerCase& c) { return out << c.name; }

// Sets the four members that describe the rectangle and leaves the rest at their defaults.
WindowRecord rectangle(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height) {
  WindowRecord record;
  record.x = x;
  record.y = y;
  record.width = width;
  record.height = height;
  return record;
}

// Covers x from -1280 to -1, so places on it have negative coordinates that are nevertheless
// valid.
const MonitorArea kLeftOfPrimary{{-1280, 0}, {1280, 1024}};

class CornerOnMonitor : public testing::TestWithParam<CornerCase> {};

TEST_P(CornerOnMonitor, DecidesWhetherThePlaceCanBeUsed) {
  EXPECT_EQ(has_corner_on_monitor(GetParam().record, GetParam().monitors), GetParam().on_monitor);
}

// A monitor holds its left and top edges but not its right and bottom ones: on a 1920 wide monitor
// x = 1920 is off. The right corner is taken at x + width, so -800 + 800 = 0 still counts as on
// it. Covering a monitor is not enough: -10 and 1990 both miss 0 to 1919. In the wrapping case
// 2147483600 + 100 becomes -2147483596, which is inside the monitor that starts at -2147483648.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, CornerOnMonitor,
    testing::Values(
        CornerCase{"inside", rectangle(100, 100, 800, 600), {kFullHd}, true},
        CornerCase{"only_top_left_on_it", rectangle(1900, 1000, 800, 600), {kFullHd}, true},
        CornerCase{"only_top_right_on_it", rectangle(-700, 500, 800, 600), {kFullHd}, true},
        CornerCase{"only_bottom_left_on_it", rectangle(1800, -500, 800, 600), {kFullHd}, true},
        CornerCase{"only_bottom_right_on_it", rectangle(-700, -500, 800, 600), {kFullHd}, true},
        // The far edges belong to the next monitor over, not to this one.
        CornerCase{"touching_the_right_edge", rectangle(1920, 0, 800, 600), {kFullHd}, false},
        CornerCase{"ending_on_the_left_edge", rectangle(-800, 0, 800, 600), {kFullHd}, true},
        CornerCase{"far_away", rectangle(5000, 5000, 800, 600), {kFullHd}, false},
        CornerCase{"covering_the_monitor_with_no_corner_on_it", rectangle(-10, -10, 2000, 1200), {kFullHd}, false},
        CornerCase{
            "on_a_monitor_left_of_the_primary", rectangle(-1000, 200, 800, 600), {kFullHd, kLeftOfPrimary}, true},
        CornerCase{"its_monitor_unplugged", rectangle(-1000, 200, 800, 600), {kFullHd}, false},
        CornerCase{"no_monitors", rectangle(100, 100, 800, 600), {}, false},
        // x + width wraps in 32 bits, as the window system's coordinates do.
        CornerCase{"right_edge_wrapping_round",
                   rectangle(2147483600, 100, 100, 100),
                   {MonitorArea{{-2147483647 - 1, 0}, {1000, 1000}}},
                   true}),
    [](const testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.name); });

// The place before maximizing, (40,60), differs from the current place, (100,150), so a test can
// tell which pair was used. The window is neither maximized nor fullscreen.
WindowRecord saved_record() {
  WindowRecord record;
  record.width = 1100;
  record.height = 700;
  record.x = 100;
  record.y = 150;
  record.prev_x = 40;
  record.prev_y = 60;
  record.decorated = false;
  return record;
}

TEST(Restore, PlacesSizesAndDressesAWindowWhoseRecordIsOnAMonitor) {
  RecordCache cache({{"main", saved_record()}});
  FakeWindow window;
  cache.restore("main", window, FakeMonitors({kFullHd}), kProgramAspects);
  // The whole list is compared, so order counts: decoration first, then place, size and
  // fullscreen. An unmaximized record is placed at x and y, not at the earlier (40,60).
  EXPECT_EQ(window.operations, (Operations{"set_decorated(false)", "set_outer_position(100,150)",
                                           "set_inner_size(1100,700)", "set_fullscreen(false)"}));
  // Restoring changes the window and leaves the record as it was.
  EXPECT_EQ(cache.record("main"), saved_record());
}

TEST(Restore, LeavesThePlaceToTheWindowSystemWhenTheRecordIsOnNoMonitor) {
  WindowRecord record = saved_record();
  // No corner of this rectangle reaches the 1920 by 1080 monitor.
  record.x = 5000;
  record.y = 5000;
  RecordCache cache({{"main", record}});
  FakeWindow window;
  cache.restore("main", window, FakeMonitors({kFullHd}), kProgramAspects);
  // Only the position is dropped; the saved decoration, size and fullscreen state are still
  // applied.
  EXPECT_EQ(window.operations,
            (Operations{"set_decorated(false)", "set_inner_size(1100,700)", "set_fullscreen(false)"}));
}

// A record saved on a larger screen, or at a smaller scale, would leave the window larger than
// its monitor, with its title bar off screen and no way to maximise it.
TEST(Restore, HoldsTheSizeToTheWorkAreaOfTheMonitorItOpensOn) {
  // The third member is the work area, which is smaller than the monitor: 740 of 768 rows here.
  // kFullHd has none, and then the monitor's full size is the limit.
  const MonitorArea laptop{{0, 0}, {1366, 768}, shell::window_state::Size{1366, 740}};
  const MonitorArea big{{1366, 0}, {3840, 2160}, shell::window_state::Size{3840, 2100}};
  const MonitorArea portrait{{-1080, 0}, {1080, 1920}, shell::window_state::Size{1080, 1880}};
  struct Case {
    const char* name;
    std::int32_t x, y;
    std::uint32_t width, height;
    std::vector<MonitorArea> monitors;
    // The exact text of the size operation expected in the fake window's list.
    const char* size;
  };
  // Width and height are limited separately: 1200 by 1000 on the laptop keeps its width and drops
  // to 740 high. The same 2560 by 1600 is cut at x = 10 but kept at x = 1500, which is on the big
  // monitor. With no monitor under the record, the limit has to suit both: 2560 by 2000 becomes
  // 1080 by 1880.
  const Case cases[] = {
      {"fits", 100, 150, 1100, 700, {laptop, big}, "set_inner_size(1100,700)"},
      {"taller_than_the_work_area", 10, 10, 1200, 1000, {laptop, big}, "set_inner_size(1200,740)"},
      {"larger_both_ways", 10, 10, 2560, 1600, {laptop, big}, "set_inner_size(1366,740)"},
      {"on_the_big_monitor", 1500, 50, 2560, 1600, {laptop, big}, "set_inner_size(2560,1600)"},
      // Placed by the window system: it fits whichever monitor it lands on.
      {"place_on_no_monitor", 9000, 9000, 2560, 2000, {big, portrait}, "set_inner_size(1080,1880)"},
      {"place_on_no_monitor_fitting_all", 9000, 9000, 1000, 1600, {big, portrait}, "set_inner_size(1000,1600)"},
      {"work_area_unknown", 10, 10, 2560, 1600, {kFullHd}, "set_inner_size(1920,1080)"},
  };
  for (const auto& c : cases) {
    WindowRecord record = saved_record();
    record.x = c.x;
    record.y = c.y;
    record.width = c.width;
    record.height = c.height;
    RecordCache cache({{"main", record}});
    FakeWindow window;
    cache.restore("main", window, FakeMonitors(c.monitors), kProgramAspects);
    // Searches for the one operation because the rest of the list varies: a record on no monitor
    // has no position step.
    EXPECT_NE(std::find(window.operations.begin(), window.operations.end(), c.size), window.operations.end())
        << c.name << ": " << testing::PrintToString(window.operations);
    // The limit is applied to the window alone, so the larger saved size is still there for a
    // later restore on a larger monitor.
    EXPECT_EQ(cache.record("main"), record) << c.name << ": the record keeps what was saved";
  }
}

TEST(Restore, PutsAMaximizedWindowAtItsPlaceFromBeforeThenMaximizesIt) {
  WindowRecord record = saved_record();
  record.maximized = true;
  record.x = 0;  // where maximizing took it; the corner test still uses this rectangle
  record.y = 0;
  record.prev_x = 100;
  record.prev_y = 150;
  RecordCache cache({{"main", record}});
  FakeWindow window;
  cache.restore("main", window, FakeMonitors({kFullHd}), kProgramAspects);
  // The position is (100,150) from prev_x and prev_y, not the (0,0) held in x and y. Maximizing
  // comes after the place and size are set and before the fullscreen step.
  EXPECT_EQ(window.operations, (Operations{"set_decorated(false)", "set_outer_position(100,150)",
                                           "set_inner_size(1100,700)", "maximize", "set_fullscreen(false)"}));
}

TEST(Restore, ShowsTheWindowOnlyWhenVisibilityIsAnAspect) {
  WindowRecord record = saved_record();
  record.visible = true;
  record.fullscreen = true;
  {
    // The inner block gives this half its own cache and window, so the second half starts fresh
    // from the same record.
    RecordCache cache({{"main", record}});
    FakeWindow window;
    cache.restore("main", window, FakeMonitors({kFullHd}), WindowAspects::all());
    // Showing comes last, after the fullscreen state, so the window appears already in its final
    // form.
    EXPECT_EQ(window.operations.back(), "show_and_focus");
  }
  RecordCache cache({{"main", record}});
  FakeWindow window;
  cache.restore("main", window, FakeMonitors({kFullHd}), kProgramAspects);
  // The record still says visible, but without that aspect the fullscreen step is the last one.
  EXPECT_EQ(window.operations.back(), "set_fullscreen(true)");
}

TEST(Restore, AppliesOnlyTheAspectsAskedFor) {
  RecordCache cache({{"main", saved_record()}});
  FakeWindow window;
  const auto size_only = WindowAspects::none().with(Aspect::Size);
  cache.restore("main", window, FakeMonitors({kFullHd}), size_only);
  // The saved place would pass the corner test and the saved decoration is off, yet neither is
  // touched.
  EXPECT_EQ(window.operations, (Operations{"set_inner_size(1100,700)"}));
}

TEST(Restore, RecordsTheWindowAsItIsWhenNothingIsSaved) {
  // No record, and a record still at its defaults, both mean "nothing saved".
  for (const bool default_record_present : {false, true}) {
    // The loop runs once with an empty map and once with a default record; both must take the same
    // path.
    RecordCache cache(default_record_present ? RecordMap{{"main", WindowRecord{}}} : RecordMap{});
    FakeWindow window;
    window.size = {1280, 800};
    window.position = {320, 140};
    window.decorated = false;
    window.fullscreen = true;
    window.visible = false;  // not yet shown; visibility is not an aspect here
    cache.restore("main", window, FakeMonitors({kFullHd}), kProgramAspects);
    // With nothing saved, the window is read and not changed.
    EXPECT_TRUE(window.operations.empty());
    // The expected visible flag is true although the window is hidden: without the aspect it is
    // not read, and the record keeps its default. The earlier place stays at (0,0).
    EXPECT_EQ(cache.record("main"), (WindowRecord{1280, 800, 320, 140, 0, 0, false, true, false, true}))
        << default_record_present;
  }
}

TEST(Restore, ShowsAWindowWithNoSavedStateWhenVisibilityIsAnAspect) {
  RecordCache cache;
  FakeWindow window;
  window.visible = true;
  cache.restore("main", window, FakeMonitors({kFullHd}), WindowAspects::all());
  // There is no saved place, size or state to apply, so showing is the only operation.
  EXPECT_EQ(window.operations, (Operations{"show_and_focus"}));
  // Reading through the result needs a record to exist, so this also relies on restore having
  // created one for an empty cache.
  EXPECT_TRUE(cache.record("main")->visible);
}

TEST(Restore, KeepsTheRecordsOfOtherWindows) {
  RecordCache cache({{"tools", saved_record()}});
  FakeWindow window;
  cache.restore("main", window, FakeMonitors({kFullHd}), kProgramAspects);
  // By now restore has already recorded "main", so this call meets an existing label. Neither call
  // may disturb "tools".
  cache.ensure_record("main");
  EXPECT_EQ(cache.record("tools"), saved_record());
  EXPECT_TRUE(window.operations.empty());
}

}  // namespace
