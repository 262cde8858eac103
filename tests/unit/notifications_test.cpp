// The user's answers about notifications as the settings file keeps them: by origin, each
// answer its own, and a member that does not read asks again rather than guessing.

#include "src/main_window/notifications.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace {

using qiro::kNotificationAnswers;
using qiro::NotificationAnswers;
using shell::storage::Settings;

struct FileCase {
  std::string member;  // the file's "notifications" member
  NotificationAnswers read;
};

class KeptAnswers : public testing::TestWithParam<FileCase> {
 protected:
  test_support::TempFolder temp_{"notifications"};
};

TEST_P(KeptAnswers, ReadFromTheFile) {
  const auto& c = GetParam();
  std::ofstream(temp_.path() / std::string(Settings::kFileName)) << R"({"notifications": )" << c.member << "}";
  EXPECT_EQ(Settings::open(temp_.path()).get(kNotificationAnswers), c.read);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptAnswers,
                         testing::Values(FileCase{R"({"https://gemlot.example": true})",
                                                  {{"https://gemlot.example", true}}},
                                         FileCase{R"({"https://a.example": false, "http://127.0.0.1:8080": true})",
                                                  {{"https://a.example", false}, {"http://127.0.0.1:8080", true}}},
                                         // An answer that is no yes or no is no answer; the others stand.
                                         FileCase{R"({"https://a.example": "granted", "https://b.example": false})",
                                                  {{"https://b.example", false}}},
                                         FileCase{R"(true)", {}}, FileCase{R"([])", {}}));

TEST(NotificationAnswers, AnAnswerIsKeptBesideTheOthers) {
  test_support::TempFolder temp{"notifications"};
  {
    auto settings = Settings::open(temp.path());
    settings.set(kNotificationAnswers, NotificationAnswers{{"https://a.example", true}});
    auto answers = settings.get(kNotificationAnswers);
    answers["https://b.example"] = false;
    settings.set(kNotificationAnswers, answers);
    ASSERT_TRUE(settings.flush().has_value());
  }
  EXPECT_EQ(Settings::open(temp.path()).get(kNotificationAnswers),
            (NotificationAnswers{{"https://a.example", true}, {"https://b.example", false}}));
  const auto reopened = Settings::open(temp.path());
  EXPECT_EQ(qiro::kept_notification_answer(reopened, "https://a.example"), true);
  EXPECT_EQ(qiro::kept_notification_answer(reopened, "https://b.example"), false);
  EXPECT_EQ(qiro::kept_notification_answer(reopened, "https://c.example"), std::nullopt) << "never asked";
}

TEST(NotificationAnswers, SplitIntoTheOriginsAllowedAndDenied) {
  const auto origins = qiro::notification_origins(
      {{"https://a.example", true}, {"https://b.example", false}, {"https://c.example", true}});
  EXPECT_EQ(origins.allowed, (std::vector<std::string>{"https://a.example", "https://c.example"}));
  EXPECT_EQ(origins.denied, (std::vector<std::string>{"https://b.example"}));
}

}  // namespace
