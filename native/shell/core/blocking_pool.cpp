#include "shell/core/blocking_pool.h"

#include <glib.h>

#include <memory>

#include "shell/core/c_entry.h"

namespace shell {
namespace {

constexpr int kMaxThreads = 64;

void run_job(gpointer data, gpointer) {
  // Background work answers nobody: its caller has already moved on.
  std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(data));
  guard_c_entry("a job of the pool for blocking work", *job);
}

GThreadPool* pool() {
  // Created on first use and kept for the life of the process.
  static GThreadPool* instance = g_thread_pool_new(run_job, nullptr, kMaxThreads, FALSE, nullptr);
  return instance;
}

}  // namespace

void run_blocking(std::function<void()> job) {
  g_thread_pool_push(pool(), new std::function<void()>(std::move(job)), nullptr);
}

}  // namespace shell
