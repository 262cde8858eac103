// The program's own page commands, called the way the bridge calls them.

#include "src/app/page_commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "src/site/site_url.h"

namespace {

// Collects the one answer of a call, from whichever thread gives it.
struct Answer {
  std::mutex mutex;
  std::condition_variable arrived;
  std::optional<std::pair<bool, std::string>> value;

  shell::Reply reply() {
    return shell::Reply([this](bool ok, std::string payload) {
      std::lock_guard lock(mutex);
      value.emplace(ok, std::move(payload));
      arrived.notify_all();
    });
  }
  std::optional<std::pair<bool, std::string>> wait(std::chrono::seconds limit) {
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, limit, [&] { return value.has_value(); });
    return value;
  }
};

bool call(const std::string& command, const std::string& args, Answer& answer) {
  shell::Invocation invocation{command, args, answer.reply()};
  return qiro::handle_page_command(invocation);
}

TEST(PageCommands, SiteUrlAnswersAtOnceWithTheSerialisedAddress) {
  Answer answer;
  ASSERT_TRUE(call("site_url", "null", answer));
  ASSERT_TRUE(answer.value) << "answered before the handler returned";
  EXPECT_TRUE(answer.value->first);
  const std::string& href = qiro::site::SITE_URL->href();
  EXPECT_EQ(answer.value->second, "\"" + href + "\"");
  EXPECT_EQ(href.back(), '/');  // an origin-only address serialises with its path
}

TEST(PageCommands, CheckSiteAnswersABooleanLaterWhateverTheArguments) {
  for (const char* args : {"null", R"({"force":true})", "[1,2,3]"}) {
    Answer answer;
    ASSERT_TRUE(call("check_site", args, answer));
    const auto value = answer.wait(std::chrono::seconds(20));
    ASSERT_TRUE(value) << args;
    EXPECT_TRUE(value->first) << "check_site never answers with an error";
    EXPECT_TRUE(value->second == "true" || value->second == "false") << value->second;
  }
}

std::string with_address(const nlohmann::json& address) { return nlohmann::json{{"address", address}}.dump(); }

TEST(PageCommands, SitePageConfirmsOnlyTheSitesOwnPages) {
  const std::string site = qiro::site::SITE_URL->href();
  const std::string page = site + "table/7?seat=2#chat";
  struct Case {
    std::string args;
    std::string answer;
  };
  const Case cases[] = {
      {with_address(page), nlohmann::json(page).dump()},
      {with_address(site), nlohmann::json(site).dump()},
      // Written otherwise, answered as the parser writes it.
      {with_address(" " + site + "a\\b "), nlohmann::json(site + "a/b").dump()},
      {with_address(site + "api/session"), "null"},  // opens outside, never in the window
      {with_address("https://elsewhere.example/"), "null"},
      {with_address("javascript:alert(1)"), "null"},
      {with_address("qiro://localhost/index.html"), "null"},
      {with_address("data:text/html,<p>x"), "null"},
      {with_address("file:///etc/passwd"), "null"},
      {with_address("/table/7"), "null"},  // relative: nothing to resolve it against
      {with_address(7), "null"},
      {R"({"where":"x"})", "null"},
      {"null", "null"},
      {"not json", "null"},
  };
  for (const auto& c : cases) {
    Answer answer;
    ASSERT_TRUE(call("site_page", c.args, answer)) << c.args;
    ASSERT_TRUE(answer.value) << "answered before the handler returned: " << c.args;
    EXPECT_TRUE(answer.value->first) << c.args;
    EXPECT_EQ(answer.value->second, c.answer) << c.args;
  }
}

TEST(PageCommands, NamesAreExact) {
  for (const char* name : {"Site_url", "SITE_URL", "site_url ", "check_site\n", "checksite", "", "plugin:app|name"}) {
    Answer answer;
    EXPECT_FALSE(call(name, "null", answer)) << name;
    EXPECT_FALSE(answer.value) << "a command that is not ours gets no answer from us: " << name;
  }
}

// The splash page and the program agree on the commands: every name the page calls is one the
// program answers, and the program answers none that the page never calls.
TEST(PageCommands, AreTheOnesTheSplashPageCalls) {
  std::ifstream in(QIRO_PAGE_DIR "/splash.js");
  ASSERT_TRUE(in) << QIRO_PAGE_DIR "/splash.js";
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> called;
  const std::regex invoke_call(R"re(invoke\("([^"]+)")re");
  for (auto it = std::sregex_iterator(script.begin(), script.end(), invoke_call); it != std::sregex_iterator(); ++it)
    called.insert((*it)[1]);
  const auto names = qiro::page_command_names();
  EXPECT_EQ(called, std::set<std::string>(names.begin(), names.end()));
}

}  // namespace
