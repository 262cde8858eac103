// The program's settings: a key, a fallback and a reader make one, and the file keeps what it
// does not know.

#include "shell/storage/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using shell::storage::Setting;
using shell::storage::Settings;

enum class Answer { Unasked, Granted, Denied };

// "unasked", though written below, is not read back: like any other value it gives nullopt, and
// Unasked returns only because it is also the fallback of kAnswer.
std::optional<Answer> read_answer(const nlohmann::json& member) {
  if (member == "granted") return Answer::Granted;
  if (member == "denied") return Answer::Denied;
  return std::nullopt;
}
nlohmann::json write_answer(const Answer& answer) {
  return answer == Answer::Granted ? "granted" : answer == Answer::Denied ? "denied" : "unasked";
}

constexpr auto kMuted = shell::storage::flag("muted", false);
constexpr Setting<Answer> kAnswer{"answer", Answer::Unasked, read_answer, write_answer};

class SettingsFile : public testing::Test {
 protected:
  fs::path file() const { return temp_.path() / std::string(Settings::kFileName); }
  // The stream is a temporary, closed at the end of the statement, so the text is in the file
  // before a test opens the settings.
  void write(const std::string& text) const { std::ofstream(file()) << text; }
  // Parses the file itself instead of asking Settings, so a test sees exactly which members were
  // saved; a missing file or broken JSON throws and fails the test.
  nlohmann::json members() const {
    std::ifstream in(file());
    std::ostringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
  }
  Settings open() const { return Settings::open(temp_.path()); }

  test_support::TempFolder temp_{"settings"};
};

TEST_F(SettingsFile, ASettingNeverSetReadsAsItsFallback) {
  const auto settings = open();
  EXPECT_FALSE(settings.get(kMuted));
  EXPECT_EQ(settings.get(kAnswer), Answer::Unasked);
  EXPECT_FALSE(fs::exists(file())) << "nothing is written before something is set";
}

TEST_F(SettingsFile, WhatIsSetComesBackAtTheNextStart) {
  auto settings = open();
  settings.set(kMuted, true);
  settings.set(kAnswer, Answer::Denied);
  // A set value counts at once, before the flush.
  EXPECT_TRUE(settings.get(kMuted));
  ASSERT_TRUE(settings.flush().has_value());

  const auto next = open();
  EXPECT_TRUE(next.get(kMuted));
  EXPECT_EQ(next.get(kAnswer), Answer::Denied);
  EXPECT_EQ(members(), nlohmann::json({{"muted", true}, {"answer", "denied"}}));
}

TEST_F(SettingsFile, AMemberThatDoesNotReadIsItsFallbackAndOthersAreKept) {
  // A string where kMuted needs a boolean does not read, yet it must not spoil its neighbour, nor
  // the member that neither setting names.
  write(R"({"muted": "yes", "answer": "granted", "from_a_newer_version": [1, 2]})");
  auto settings = open();
  EXPECT_FALSE(settings.get(kMuted));
  EXPECT_EQ(settings.get(kAnswer), Answer::Granted);

  settings.set(kMuted, true);
  ASSERT_TRUE(settings.flush().has_value());
  EXPECT_EQ(members(), nlohmann::json({{"muted", true}, {"answer", "granted"}, {"from_a_newer_version", {1, 2}}}));
}

TEST_F(SettingsFile, AFileThatIsNoObjectCountsAsEmpty) {
  // Valid JSON is not enough, it has to be an object; and an object cut off before its closing
  // brace is not used even for the member it still shows.
  for (const char* text : {"[true]", "{\"muted\": true", "true", ""}) {
    write(text);
    auto settings = open();
    EXPECT_FALSE(settings.get(kMuted)) << text;
    settings.set(kAnswer, Answer::Granted);
    ASSERT_TRUE(settings.flush().has_value());
    EXPECT_EQ(members(), nlohmann::json({{"answer", "granted"}})) << text;
  }
}

}  // namespace
