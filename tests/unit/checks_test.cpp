// The test build runs with its checks on: a broken invariant or an exception that reaches a C
// entry stops the process, naming itself, instead of passing unnoticed.

#include "base/checks.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "shell/core/c_entry.h"
#include "shell/core/main_thread.h"
#include "shell/core/result.h"
#include "shell/core/signal.h"
#include "url/url.h"

namespace {

class Checks : public testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!base::kChecksEnabled) GTEST_SKIP() << "this build has its checks off (QIRO_CHECKS)";
  }
};

TEST_F(Checks, AMainThreadOperationOffTheMainThreadStops) {
  shell::bind_main_thread();
  shell::assert_main_thread();  // the main thread itself passes
  EXPECT_DEATH(std::thread([] { shell::assert_main_thread(); }).join(), "main thread only");
}

TEST_F(Checks, ReadingTheWrongSideOfAResultStops) {
  auto parsed = url::parse("not a url");
  ASSERT_FALSE(parsed);
  EXPECT_DEATH((void)parsed.value(), "value is read only when it has one");
  EXPECT_DEATH((void)*parsed, "value is read only when it has one");

  const shell::Result<int> answer = 7;
  EXPECT_DEATH((void)answer.error(), "error is read only when it has no value");

  const shell::Status done;
  const shell::Status failed = shell::fail("the disk is full");
  EXPECT_DEATH((void)done.error(), "error is read only when it has no value");
  EXPECT_DEATH(failed.value(), "read as a success only when it is one");
}

TEST_F(Checks, AnExceptionReachingASignalHandlersEdgeStopsNamingTheSignal) {
  EXPECT_DEATH(
      {
        GSimpleAction* action = g_simple_action_new("act", nullptr);
        shell::connect_signal<void(GSimpleAction*, GVariant*)>(
            action, "activate", [](GSimpleAction*, GVariant*) { throw std::runtime_error("from the handler"); });
        g_action_activate(G_ACTION(action), nullptr);
      },
      "exception reached the handler of \"activate\": from the handler");
}

TEST_F(Checks, AnExceptionReachingAnyEntryStopsNamingTheEntry) {
  // The fallback, 7, is what a build without checks would answer.
  EXPECT_DEATH((void)shell::guard_c_entry("a test entry", 7, []() -> int { throw 1; }),
               "exception reached a test entry: an exception of no standard type");
}

}  // namespace
