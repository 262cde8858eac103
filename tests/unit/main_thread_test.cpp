/*
 * Posts work to the main thread, from other threads and from the main thread itself, and checks
 * where, when and in what order it runs. Each test first binds its own thread as the main one.
 * Posted work then waits until the test runs the main loop through run_until, and the results are
 * read after that.
 */
#include "shell/core/main_thread.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "shell/core/main_thread_timer.h"
#include "support/main_loop.h"

namespace {

using test_support::run_until;

TEST(PostToMain, RunsOnTheMainThreadInTheOrderSent) {
  shell::bind_main_thread();
  constexpr int kThreads = 4;
  constexpr int kTasks = 2000;
  std::vector<std::vector<int>> seen(kThreads);  // touched on the main thread only
  std::atomic<int> off_main{0};
  std::atomic<int> finished{0};

  std::vector<std::thread> senders;
  senders.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&, t] {
      for (int i = 0; i < kTasks; ++i)
        shell::post_to_main([&, t, i] {
          if (!shell::on_main_thread()) ++off_main;
          seen[t].push_back(i);
          ++finished;
        });
    });
  }
  // Joined before the loop runs, so posting must not wait for the task to have run, or this would
  // hang.
  for (auto& sender : senders) sender.join();
  ASSERT_TRUE(run_until([&] { return finished == kThreads * kTasks; }));

  EXPECT_EQ(off_main, 0);
  // Order is promised for each sender only; tasks of different threads may mix, hence one list per
  // thread.
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kTasks));
    for (int i = 0; i < kTasks; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST(PostToMain, NeverRunsInsideTheCallEvenOnTheMainThread) {
  shell::bind_main_thread();
  std::vector<int> order;
  shell::post_to_main([&] {
    order.push_back(1);
    shell::post_to_main([&] { order.push_back(3); });  // queued behind what is already waiting
    order.push_back(2);
  });
  shell::post_to_main([&] { order.push_back(4); });
  EXPECT_TRUE(order.empty());
  ASSERT_TRUE(run_until([&] { return order.size() == 4; }));
  // The outer task and the 4 are queued first, so the 3, posted while the outer task runs, comes
  // last.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3}));
}

TEST(PostToMainAfter, RunsOnTheMainLoopOnceTheDelayHasPassed) {
  using std::chrono::steady_clock;
  shell::bind_main_thread();
  std::atomic<bool> ran{false}, on_main{false};
  steady_clock::time_point ran_at;
  const auto posted = steady_clock::now();
  std::thread([&] {
    shell::post_to_main_after(std::chrono::milliseconds(50), [&] {
      on_main = shell::on_main_thread();
      ran_at = steady_clock::now();
      ran = true;
    });
  }).join();
  ASSERT_TRUE(run_until([&] { return ran.load(); }));
  EXPECT_TRUE(on_main);
  // Counted from before the post; there is no upper bound, as a busy machine may run it late.
  EXPECT_GE(ran_at - posted, std::chrono::milliseconds(50));
}

}  // namespace
