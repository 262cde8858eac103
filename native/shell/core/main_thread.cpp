#include "shell/core/main_thread.h"

#include <glib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "base/checks.h"
#include "shell/core/c_entry.h"

namespace shell {
namespace {

std::atomic<std::thread::id> g_main_thread{};

// One queue drained by one idle source at a time: GLib orders sources by priority, not by
// the moment they were added, so a queue of our own is what keeps requests in sending order.
struct MainQueue {
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
  bool drain_scheduled = false;
};

MainQueue& queue() {
  static MainQueue* instance = new MainQueue();  // never destroyed: posts may race exit
  return *instance;
}

gboolean drain(gpointer) {
  MainQueue& q = queue();
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.tasks);
    q.drain_scheduled = false;
  }
  for (auto& task : batch) guard_c_entry("a task posted to the main loop", task);
  return G_SOURCE_REMOVE;
}

}  // namespace

void bind_main_thread() { g_main_thread.store(std::this_thread::get_id()); }

bool on_main_thread() { return g_main_thread.load() == std::this_thread::get_id(); }

#ifdef QIRO_CHECKS
void assert_main_thread(const char* file, int line) {
  if (on_main_thread()) return;
  base::check_failed("GTK and WebKit objects are used on the main thread only", file, line);
}
#endif

void post_to_main(std::function<void()> task) {
  MainQueue& q = queue();
  bool schedule = false;
  {
    std::lock_guard lock(q.mutex);
    q.tasks.push_back(std::move(task));
    schedule = !std::exchange(q.drain_scheduled, true);
  }
  if (schedule) g_idle_add_full(G_PRIORITY_DEFAULT, drain, nullptr, nullptr);
}

}  // namespace shell
