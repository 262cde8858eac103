#include "shell/core/blocking_pool.h"

#include <glib.h>

namespace shell {
namespace {

constexpr int kMaxThreads = 64;

void run_job(gpointer data, gpointer) {
  auto* job = static_cast<std::function<void()>*>(data);
  try {
    (*job)();
  } catch (...) {
    // Background work reports nothing; its caller has already moved on.
  }
  delete job;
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
