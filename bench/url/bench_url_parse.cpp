// bench_url_parse: time per URL of url::parse over the list in urls.txt ("site"), and over the
// web-platform-tests inputs without a base URL when that data is there: all of them ("wpt") and
// those that parse ("wpt-valid"; in Node the failing ones throw, which costs far more).
//
//   bench_url_parse [--url-list=FILE] [--wpt-dir=DIR] [Google Benchmark flags]
//
// The counter ns_per_url is the figure to read (shown in seconds with an SI prefix, "n").

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/url_inspect/json_line.h"
#include "url/url.h"

namespace {

std::vector<std::string> read_url_list(const std::string& path) {
  std::vector<std::string> urls;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line.front() == '#') continue;
    urls.push_back(line);
  }
  return urls;
}

std::vector<std::string> read_wpt_inputs(const std::string& dir, bool valid_only) {
  std::vector<std::string> inputs;
  std::ifstream file(dir + "/urltestdata.json", std::ios::binary);
  if (!file) return inputs;
  std::ostringstream text;
  text << file.rdbuf();
  const nlohmann::json data = nlohmann::json::parse(url_inspect::with_unpaired_surrogates_replaced(text.str()), nullptr,
                                                    /*allow_exceptions=*/false);
  if (!data.is_array()) return inputs;
  for (const nlohmann::json& entry : data) {
    if (entry.is_object() && entry.value("base", nlohmann::json()).is_null() &&
        !(valid_only && entry.value("failure", false))) {
      inputs.push_back(entry.at("input").get<std::string>());
    }
  }
  return inputs;
}

void parse_list(benchmark::State& state, const std::vector<std::string>* urls) {
  std::size_t href_bytes = 0;
  for (auto _ : state) {
    for (const std::string& input : *urls) {
      const url::ParseResult parsed = url::parse(input);
      href_bytes += parsed ? parsed->href().size() : 1;
    }
    benchmark::DoNotOptimize(href_bytes);
  }
  state.counters["urls"] = static_cast<double>(urls->size());
  state.counters["ns_per_url"] = benchmark::Counter(
      static_cast<double>(urls->size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

bool take_flag(std::string_view argument, std::string_view name, std::string* value) {
  if (argument.substr(0, name.size()) != name) return false;
  *value = std::string(argument.substr(name.size()));
  return true;
}

}  // namespace

// A benchmark that cannot read its data ends there, exception and all.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  benchmark::Initialize(&argc, argv);
  std::string url_list = QIRO_URL_BENCH_LIST;
  std::string wpt_dir = QIRO_WPT_URL_DIR;
  for (int i = 1; i < argc; ++i) {
    if (!take_flag(argv[i], "--url-list=", &url_list) && !take_flag(argv[i], "--wpt-dir=", &wpt_dir)) {
      std::fprintf(stderr, "bench_url_parse: unknown argument %s\n", argv[i]);
      return 2;
    }
  }

  static const std::vector<std::string> site_urls = read_url_list(url_list);
  static const std::vector<std::string> wpt_inputs = read_wpt_inputs(wpt_dir, false);
  static const std::vector<std::string> wpt_valid_inputs = read_wpt_inputs(wpt_dir, true);
  if (site_urls.empty()) {
    std::fprintf(stderr, "bench_url_parse: no URLs in %s\n", url_list.c_str());
    return 1;
  }
  benchmark::RegisterBenchmark("parse/site", parse_list, &site_urls);
  if (wpt_inputs.empty()) {
    std::fprintf(stderr, "bench_url_parse: no web-platform-tests data in %s; skipping parse/wpt\n", wpt_dir.c_str());
  } else {
    benchmark::RegisterBenchmark("parse/wpt", parse_list, &wpt_inputs);
    benchmark::RegisterBenchmark("parse/wpt-valid", parse_list, &wpt_valid_inputs);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
