// url-inspect: shows how the URL parser reads each line of standard input.
//
// Each input line is one JSON string (so that any character can be given); each output line is
// one compact JSON object with the URL API's fields, {"failure": "<name>"}, or {"error": ...}.

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "tools/url_inspect/inspect.h"

namespace {

constexpr std::string_view kUsage =
    "usage: url-inspect [--site URL] < lines\n"
    "Reads one JSON string per line and writes one JSON object per line.\n"
    "With --site, each object also has the navigation verdict the URL gets while URL is the site.\n";

std::optional<url_inspect::Options> parse_arguments(int argc, char** argv) {
  url_inspect::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      std::exit(0);
    }
    if (argument == "--site" && i + 1 < argc) {
      auto site = url::parse(argv[++i]);
      if (!site) {
        std::cerr << "url-inspect: --site: " << url::name(site.error()) << '\n';
        return std::nullopt;
      }
      options.site = std::move(site).value();
      continue;
    }
    std::cerr << "url-inspect: unknown argument: " << argument << '\n' << kUsage;
    return std::nullopt;
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<url_inspect::Options> options = parse_arguments(argc, argv);
  if (!options) return 2;
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::cout << url_inspect::inspect(line, *options).dump() << '\n';
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
