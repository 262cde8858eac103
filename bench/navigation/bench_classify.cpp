// Cost of one navigation verdict, origins included, over a mix of the targets a window meets.
//   bench_classify [--benchmark_...]
// Reports ns per call and the heap allocations each call makes.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "src/navigation/classify.h"

namespace {

std::atomic<long> g_allocations{0};

const char* const kTargets[] = {
    "https://gemlot.ru/",
    "https://gemlot.ru/games/chess?room=42#chat",
    "https://gemlot.ru/lobby?tab=friends",
    "https://gemlot.ru/static/app.3f2a1c.js",
    "https://gemlot.ru/api/games/42/moves",
    "https://cdn.gemlot.ru/img/board.png",
    "https://example.com/rules?game=durak",
    "http://gemlot.ru/",
    "qiro://localhost/index.html",
    "mailto:support@gemlot.ru?subject=Hello",
    "tel:+79000000000",
    "blob:https://gemlot.ru/7d3b2a9e-1f4c-4b8e-9a6d-2c5f8e1b0a34",
    "about:blank",
    "data:text/html,<p>x</p>",
    "wss://gemlot.ru/socket",
    "https://xn--e1afmkfd.xn--p1ai/",
};

void BM_Classify(benchmark::State& state) {
  const auto site = *url::parse("https://gemlot.ru");
  std::vector<url::Url> targets;
  for (const char* text : kTargets) targets.push_back(*url::parse(text));

  std::size_t i = 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(qiro::navigation::classify(targets[i], site));
    if (++i == targets.size()) i = 0;
  }
  state.counters["allocations/call"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Classify);

}  // namespace

// Counting every allocation of the process is crude, but nothing else allocates in the loop.
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
