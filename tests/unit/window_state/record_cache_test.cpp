// How the record follows a window after it was restored: moves, resizes, the close request
// and the save.

#include "shell/facilities/window_state/record_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "fake_window.h"

namespace {

using shell::Status;
using shell::window_state::Aspect;
using shell::window_state::RecordCache;
using shell::window_state::RecordMap;
using shell::window_state::WindowAspects;
using shell::window_state::WindowRecord;
using window_state_test::FakeMonitors;
using window_state_test::FakeWindow;
using window_state_test::kFullHd;
using window_state_test::kProgramAspects;
using window_state_test::Position;
using window_state_test::Size;

// A window that was moved once: from (40, 60) to (100, 150).
const WindowRecord kTracked{1100, 700, 100, 150, 40, 60, false, true, true, false};

// One row: window_state prepares the fake window, event then reports a change to the cache, and
// the whole record is compared, so a field that changed by mistake fails the row too.
struct TrackingCase {
  const char* name;
  std::function<void(FakeWindow&)> window_state;
  std::function<void(RecordCache&, const FakeWindow&)> event;
  WindowRecord expected;
};

std::ostream& operator<<(std::ostream& out, const TrackingCase& c) { return out << c.name; }

// The new place comes only as the argument; the fake window itself still answers (320, 140), so a
// record that shows (300, 200) took it from the event.
void move_to_300_200(RecordCache& cache, const FakeWindow& window) {
  cache.window_moved("main", window, Position{300, 200}, kProgramAspects);
}
void resize_to_900_500(RecordCache& cache, const FakeWindow& window) {
  cache.window_resized("main", window, Size{900, 500}, kProgramAspects);
}
void as_it_is(FakeWindow&) {}

// Works on a copy, so a row states only how it differs from kTracked. The constants made with it
// are initialized in the order they are written and have to stay below kTracked.
WindowRecord tracked_with(const std::function<void(WindowRecord&)>& change) {
  WindowRecord record = kTracked;
  change(record);
  return record;
}

// The place before the move, (100, 150), becomes the previous one, and the older (40, 60) is
// dropped.
const WindowRecord kMovedOn =
    tracked_with([](WindowRecord& r) { r.prev_x = 100, r.prev_y = 150, r.x = 300, r.y = 200; });
const WindowRecord kResized = tracked_with([](WindowRecord& r) { r.width = 900, r.height = 500; });

class Tracking : public testing::TestWithParam<TrackingCase> {};

TEST_P(Tracking, UpdatesTheRecordOnlyWhenTheUserChangedTheWindow) {
  RecordCache cache({{"main", kTracked}});
  FakeWindow window;
  GetParam().window_state(window);
  GetParam().event(cache, window);
  // The cache answers with an optional, so a record that has vanished fails here as well.
  EXPECT_EQ(cache.record("main"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Events, Tracking,
    testing::Values(
        TrackingCase{"move_shifts_the_place_into_prev", as_it_is, move_to_300_200, kMovedOn},
        TrackingCase{"move_while_maximized_counts", [](FakeWindow& w) { w.maximized = true; }, move_to_300_200,
                     kMovedOn},
        TrackingCase{"move_while_minimized_does_not", [](FakeWindow& w) { w.minimized = true; }, move_to_300_200,
                     kTracked},
        // The window system reports the place with every resize; staying put keeps prev.
        TrackingCase{"configure_in_the_same_place_is_no_move", as_it_is,
                     [](RecordCache& c, const FakeWindow& w) {
                       // Already the recorded place. Counted as a move, it would put (100, 150)
                       // into prev and lose (40, 60).
                       c.window_moved("main", w, Position{100, 150}, kProgramAspects);
                     },
                     kTracked},
        TrackingCase{"move_without_the_position_aspect", as_it_is,
                     [](RecordCache& c, const FakeWindow& w) {
                       // A real move, but the caller does not keep positions, so neither the place
                       // nor prev may change.
                       c.window_moved("main", w, Position{300, 200}, WindowAspects::all().without(Aspect::Position));
                     },
                     kTracked},
        TrackingCase{"resize_takes_the_size", as_it_is, resize_to_900_500, kResized},
        TrackingCase{"resize_while_maximized_does_not", [](FakeWindow& w) { w.maximized = true; }, resize_to_900_500,
                     kTracked},
        TrackingCase{"resize_while_minimized_does_not", [](FakeWindow& w) { w.minimized = true; }, resize_to_900_500,
                     kTracked},
        TrackingCase{"resize_to_nothing_is_taken_as_it_comes", as_it_is,
                     [](RecordCache& c, const FakeWindow& w) {
                       // The resize event does not filter zero sides; the close request does, as
                       // TakesNoSizeWithAZeroSide shows.
                       c.window_resized("main", w, Size{0, 0}, kProgramAspects);
                     },
                     tracked_with([](WindowRecord& r) { r.width = 0, r.height = 0; })},
        TrackingCase{"resize_without_the_size_aspect", as_it_is,
                     [](RecordCache& c, const FakeWindow& w) {
                       c.window_resized("main", w, Size{900, 500}, WindowAspects::all().without(Aspect::Size));
                     },
                     kTracked}),
    [](const testing::TestParamInfo<TrackingCase>& info) { return std::string(info.param.name); });

// Only an existing record is followed: events for a label the cache does not know must not add one
// with made-up remaining fields.
TEST(Tracking, MovesOfAWindowWithoutARecordCreateNone) {
  RecordCache cache;
  FakeWindow window;
  cache.window_moved("main", window, Position{1, 2}, kProgramAspects);
  cache.window_resized("main", window, Size{3, 4}, kProgramAspects);
  EXPECT_EQ(cache.record("main"), std::nullopt);
}

TEST(Tracking, IgnoresWhatARestoreDoesToTheWindow) {
  WindowRecord saved = kTracked;
  saved.maximized = true;
  RecordCache cache({{"main", saved}});
  FakeWindow window;
  // A window system that reports every change at once, while the restore is still running.
  window.after_operation = [&](const std::string& operation) {
    // Counted as the user's move, this would swap the two places: (40, 60) as the current one and
    // (100, 150) as the previous.
    if (operation.starts_with("set_outer_position")) cache.window_moved("main", window, {40, 60}, kProgramAspects);
    if (operation.starts_with("set_inner_size")) cache.window_resized("main", window, {1100, 700}, kProgramAspects);
    // The fake window only logs its operations and never sets maximized, so the cache cannot
    // dismiss this size by asking the window. Ignoring it has to come from the restore being under
    // way.
    if (operation == "maximize") cache.window_resized("main", window, {1920, 1080}, kProgramAspects);
  };
  cache.restore("main", window, FakeMonitors({kFullHd}), kProgramAspects);
  // Shows that the restore did act on the window; an unchanged record would prove little if it had
  // done nothing.
  EXPECT_EQ(window.operations.size(), 5u);
  EXPECT_EQ(cache.record("main"), saved);

  // Once the restore is over, the same events count again.
  cache.window_moved("main", window, {500, 400}, kProgramAspects);
  // Guards against a cache that goes on ignoring events after its first restore.
  EXPECT_EQ(cache.record("main")->x, 500);
}

TEST(CloseRequest, TakesTheGeometryOfANormalWindowButNotItsPreviousPlace) {
  RecordCache cache({{"main", kTracked}});
  FakeWindow window;
  window.size = {1000, 650};
  window.position = {7, 8};
  window.decorated = false;
  window.visible = false;  // visibility is not an aspect of the program's
  cache.close_requested("main", window, kProgramAspects);
  // The place goes from (100, 150) to (7, 8) while prev stays (40, 60), where a move event would
  // have shifted it. Visible stays true although the window is hidden, because kProgramAspects
  // leaves that aspect out.
  EXPECT_EQ(cache.record("main"), (WindowRecord{1000, 650, 7, 8, 40, 60, false, true, false, false}));
}

// A window in full screen has the screen's geometry: the record keeps the one it comes back to
// when full screen ends. Only the user's full screen is kept; a page's never comes back.
TEST(FullScreen, KeepsTheGeometryToComeBackToAndOnlyTheUsersFullScreen) {
  // Both rounds make is_fullscreen true, and only the first makes is_user_fullscreen true. The
  // move, the resize and the close request could each let 1920x1080 at (0, 0) into the record, so
  // all three are sent.
  for (const bool users : {true, false}) {
    RecordCache cache({{"main", kTracked}});
    FakeWindow window;
    (users ? window.fullscreen : window.page_fullscreen) = true;
    window.size = {1920, 1080};
    window.position = {0, 0};
    cache.window_moved("main", window, window.position, kProgramAspects);
    cache.window_resized("main", window, window.size, kProgramAspects);
    cache.close_requested("main", window, kProgramAspects);
    WindowRecord expected = kTracked;
    expected.fullscreen = users;
    EXPECT_EQ(cache.record("main"), expected) << (users ? "the user's" : "a page's");
  }
}

TEST(CloseRequest, KeepsTheNormalGeometryOfAMaximizedOrMinimizedWindow) {
  for (const bool maximized : {true, false}) {
    RecordCache cache({{"main", kTracked}});
    FakeWindow window;
    // Exactly one of the two states holds in each round.
    window.maximized = maximized;
    window.minimized = !maximized;
    window.size = {1920, 1080};
    window.position = {0, 0};
    cache.close_requested("main", window, kProgramAspects);
    WindowRecord expected = kTracked;
    expected.maximized = maximized;
    // A maximized window still gives its place, though not its size: (100, 150) moves into prev
    // and (0, 0) becomes current. A minimized one gives neither.
    if (maximized) {
      // The move maximizing made went by unseen: the normal place becomes the previous one.
      expected.prev_x = kTracked.x;
      expected.prev_y = kTracked.y;
      expected.x = 0;
      expected.y = 0;
    }
    EXPECT_EQ(cache.record("main"), expected) << (maximized ? "maximized" : "minimized");
  }
}

TEST(CloseRequest, AMaximizedWindowWhoseMoveWasSeenKeepsItsNormalPlaceAsThePrevious) {
  RecordCache cache({{"main", kTracked}});
  FakeWindow window;
  window.maximized = true;
  window.position = {0, 0};
  // This event already shifts (100, 150) into prev and records (0, 0). The close request then
  // finds the window where the record has it; shifting again would overwrite the normal place with
  // (0, 0).
  cache.window_moved("main", window, window.position, kProgramAspects);
  cache.close_requested("main", window, kProgramAspects);
  EXPECT_EQ(cache.record("main")->prev_x, kTracked.x);
  EXPECT_EQ(cache.record("main")->prev_y, kTracked.y);
}

TEST(CloseRequest, TakesNoSizeWithAZeroSide) {
  RecordCache cache({{"main", kTracked}});
  FakeWindow window;
  window.size = {0, 600};
  window.position = {7, 8};
  cache.close_requested("main", window, kProgramAspects);
  // The width stays although the place is taken from the same request: a bad size does not hold
  // back the rest.
  EXPECT_EQ(cache.record("main")->width, 1100u);
  EXPECT_EQ(cache.record("main")->x, 7);
}

// Windows by label, as the application would find them at exit.
struct LiveWindows {
  // std::less<> allows a lookup by string_view without building a string first.
  std::map<std::string, FakeWindow, std::less<>> windows;

  // The function keeps a pointer to this object, which must outlive it. An unknown label gives
  // null, which tells the cache that no such window is open.
  RecordCache::FindWindow finder() {
    return [this](std::string_view label) -> std::unique_ptr<shell::window_state::WindowControl> {
      const auto found = windows.find(label);
      if (found == windows.end()) return nullptr;
      // The caller owns what it gets, so it is handed a copy; the windows in the map stay as the
      // test set them.
      return std::make_unique<FakeWindow>(found->second);
    };
  }
};

TEST(Save, RefreshesLiveWindowsAndWritesTheOthersAsTheyWere) {
  const WindowRecord earlier_run{640, 480, 10, 10, 0, 0, false, false, true, false};
  RecordCache cache({{"main", kTracked}, {"tools", earlier_run}});
  LiveWindows live;
  // Only "main" is open: indexing the map creates it with the fake's defaults. "tools" has a
  // record but no window.
  live.windows["main"].size = {1000, 650};
  live.windows["main"].position = {7, 8};

  RecordMap written;
  const Status saved = cache.save(live.finder(), kProgramAspects, [&](const RecordMap& records) {
    written = records;
    return Status{};
  });
  ASSERT_TRUE(saved.has_value()) << saved.error().message;
  // "main" is refreshed as at a close request, with prev still (40, 60); "tools" must be written
  // too, or saving would forget windows not opened in this run.
  EXPECT_EQ(written, (RecordMap{{"main", WindowRecord{1000, 650, 7, 8, 40, 60, false, true, true, false}},
                                {"tools", earlier_run}}));
}

TEST(Save, PassesOnAFailedWrite) {
  RecordCache cache({{"main", kTracked}});
  LiveWindows live;
  // No window is open, so the writer's failure is the only error there is to report.
  const Status saved =
      cache.save(live.finder(), kProgramAspects, [](const RecordMap&) -> Status { return shell::fail("disk full"); });
  EXPECT_EQ(saved.error().message, "disk full");
}

}  // namespace
