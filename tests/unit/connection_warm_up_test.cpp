// Which navigations a window refuses because it asked for them only to open their connections.

#include "shell/window/connection_warm_up.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WarmUpCase {
  const char* what;
  std::vector<std::string> asked;
  std::vector<std::string> navigations;
  std::vector<bool> refused;
};

TEST(ConnectionWarmUp, RefusesWhatItAskedForInOrderAndNothingAfter) {
  const std::string site = "https://gemlot.example/";
  const std::string other = "https://cdn.example/";
  const std::string start = "qiro://qiro.localhost/index.html";
  const WarmUpCase cases[] = {
      {"the asked-for load, then the window's own", {site}, {site, start}, {true, false}},
      {"the same address later is a real navigation", {site}, {site, start, site}, {true, false, false}},
      // WebKit may drop a replaced load without asking: the window's own page comes first, and
      // the site it later moves to must load.
      {"a load dropped unasked", {site}, {start, site}, {false, false}},
      {"two origins in their order", {site, other}, {site, other, start}, {true, true, false}},
      {"two origins, the first dropped unasked", {site, other}, {other, start, site}, {true, false, false}},
      {"nothing asked for", {}, {site, start}, {false, false}},
  };
  for (const auto& c : cases) {
    shell::ConnectionWarmUp warm_up;
    for (const auto& address : c.asked) warm_up.asked_for(address);
    std::vector<bool> refused;
    for (const auto& navigation : c.navigations) refused.push_back(warm_up.take(navigation));
    EXPECT_EQ(refused, c.refused) << c.what;
  }
}

}  // namespace
