// The program's own page commands, called the way the bridge calls them.

#include "src/lib/page_commands.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>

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

TEST(PageCommands, NamesAreExact) {
  for (const char* name : {"Site_url", "SITE_URL", "site_url ", "check_site\n", "checksite", "", "plugin:app|name"}) {
    Answer answer;
    EXPECT_FALSE(call(name, "null", answer)) << name;
    EXPECT_FALSE(answer.value) << "a command that is not ours gets no answer from us: " << name;
  }
}

}  // namespace
