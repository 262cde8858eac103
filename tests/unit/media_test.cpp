// What becomes of each permission request: the shell's questions in order, answered by the
// program's media policy.

#include "src/main_window/media.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "shell/window/permission_questions.h"

namespace {

using shell::PermissionKind;
using shell::PermissionOutcome;
using K = PermissionKind;
using O = PermissionOutcome;

// One request, by what it asks for and whether the window is on the site. With neither audio nor
// video it stands for a screen capture, as the rows with DisplayCapture show.
struct MediaCase {
  bool audio;
  bool video;
  bool on_site;
  PermissionOutcome outcome;
  // The questions in the order they must be put; a question too many fails the test just as a
  // missing one does.
  std::vector<PermissionKind> asked;
};

class UserMedia : public testing::TestWithParam<MediaCase> {};

TEST_P(UserMedia, QuestionsAndOutcome) {
  const auto& c = GetParam();
  std::vector<PermissionKind> asked;
  // The hook notes each question before the policy answers it, so the list also holds the one that
  // ended the request.
  const auto outcome = shell::decide_user_media(c.audio, c.video, [&](PermissionKind kind) {
    asked.push_back(kind);
    return qiro::permission_policy(kind, c.on_site);
  });
  EXPECT_EQ(outcome, c.outcome);
  EXPECT_EQ(asked, c.asked);
}

// The first refusal ends the questions: off the site, audio with video stops at the microphone. On
// the site the microphone is allowed and the camera refused, which denies the whole request.
INSTANTIATE_TEST_SUITE_P(Cases, UserMedia,
                         testing::Values(MediaCase{true, false, true, O::Granted, {K::Microphone}},
                                         MediaCase{true, false, false, O::Denied, {K::Microphone}},
                                         MediaCase{false, true, true, O::Denied, {K::Camera}},
                                         MediaCase{true, true, true, O::Denied, {K::Microphone, K::Camera}},
                                         MediaCase{true, true, false, O::Denied, {K::Microphone}},
                                         MediaCase{false, false, true, O::Denied, {K::DisplayCapture}},
                                         MediaCase{false, false, false, O::Denied, {K::DisplayCapture}}));

TEST(UserMedia, DefaultAnswersLeaveTheRequestToTheEngine) {
  // Default is no refusal: the outcome is Unanswered, which is neither Granted nor Denied.
  const auto leave = [](PermissionKind) { return shell::PermissionAnswer::Default; };
  EXPECT_EQ(shell::decide_user_media(true, false, leave), O::Unanswered);
  EXPECT_EQ(shell::decide_user_media(false, false, leave), O::Unanswered);
  // With video asked too, a microphone left to the engine goes on to the camera question.
  std::vector<PermissionKind> asked;
  EXPECT_EQ(shell::decide_user_media(true, true,
                                     [&](PermissionKind kind) {
                                       asked.push_back(kind);
                                       // The camera's Allow is enough to grant the request,
                                       // although the microphone got only Default.
                                       return kind == K::Camera ? shell::PermissionAnswer::Allow
                                                                : shell::PermissionAnswer::Default;
                                     }),
            O::Granted);
  EXPECT_EQ(asked, (std::vector<PermissionKind>{K::Microphone, K::Camera}));
}

// Each of the three kinds is tried on the site and off it, because the policy is given both the
// kind and the place.
TEST(OtherPermissions, AreLeftToTheEngineWhereverTheWindowIs) {
  for (const auto kind : {K::Geolocation, K::PointerLock, K::Other})
    for (const bool on_site : {true, false})
      EXPECT_EQ(shell::decide_single(kind, [&](PermissionKind k) { return qiro::permission_policy(k, on_site); }),
                O::Unanswered);
}

// A case for the one kind here whose policy also depends on an answer kept from before.
struct NotificationCase {
  bool on_site;
  // Empty means that the user has not answered yet, which differs from false, a refusal.
  std::optional<bool> kept;  // the user's answer for the site
  PermissionOutcome outcome;
};

class Notifications : public testing::TestWithParam<NotificationCase> {};

// The user is asked only on the site and only until they have answered; another origin is
// refused whatever the site was given.
TEST_P(Notifications, TheUserAnswersForTheSiteOnce) {
  // The last callback stands in for the question to the user. decide_single calls it only when the
  // policy leaves the matter to the user, and returns what it returns, here Asking.
  const auto& c = GetParam();
  int asked_user = 0;
  const auto outcome = shell::decide_single(
      K::Notifications, [&](PermissionKind k) { return qiro::permission_policy(k, c.on_site, c.kept); },
      [&] {
        ++asked_user;
        return O::Asking;
      });
  EXPECT_EQ(outcome, c.outcome);
  // Counts the calls, so a user asked needlessly is noticed even when the outcome is right.
  EXPECT_EQ(asked_user, c.outcome == O::Asking ? 1 : 0);
}

// Only the first row reaches the user. The last one has a kept yes but is off the site, so the
// place outweighs the answer.
INSTANTIATE_TEST_SUITE_P(Cases, Notifications,
                         testing::Values(NotificationCase{true, std::nullopt, O::Asking},
                                         NotificationCase{true, true, O::Granted},
                                         NotificationCase{true, false, O::Denied},
                                         NotificationCase{false, std::nullopt, O::Denied},
                                         NotificationCase{false, true, O::Denied}));

// Nobody is asked about the microphone or the camera: a hook that leaves them to the user
// denies them.
TEST(UserMedia, AQuestionForTheUserDenies) {
  // AskUser differs from Default here: Default leaves the request to the engine, while AskUser
  // with nobody to ask ends in a denial.
  const auto ask_user = [](PermissionKind) { return shell::PermissionAnswer::AskUser; };
  EXPECT_EQ(shell::decide_user_media(true, false, ask_user), O::Denied);
  EXPECT_EQ(shell::decide_user_media(true, true, ask_user), O::Denied);
  // Without the third argument there is no way to ask, so even notifications are denied.
  EXPECT_EQ(shell::decide_single(K::Notifications, ask_user), O::Denied);
}

}  // namespace
