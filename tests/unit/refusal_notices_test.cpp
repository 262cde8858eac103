// What the window tells of what it refused a page: each kind once per page, and which refused
// navigations and new windows count as refusals to tell of.

#include "src/navigation/refusal_notices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/window/window_instance.h"
#include "src/navigation/hooks.h"
#include "src/site/site_url.h"

namespace {

using qiro::navigation::Refusal;
using qiro::navigation::RefusalNotices;

// One thing that happens on the window: a refusal of a kind, or the main frame's new document.
struct Step {
  enum { Refused, NewPage } what;
  Refusal kind = Refusal::UnaskedDownload;
  bool told = false;  // for a refusal: whether it is told of
};

Step refused(Refusal kind, bool told) { return {Step::Refused, kind, told}; }
Step new_page() { return {Step::NewPage}; }

struct Course {
  const char* name;
  std::vector<Step> steps;
};

class RefusalCourse : public testing::TestWithParam<Course> {};

TEST_P(RefusalCourse, EachKindOncePerPage) {
  RefusalNotices notices;
  int number = 0;
  for (const auto& step : GetParam().steps) {
    ++number;
    if (step.what == Step::NewPage) {
      notices.new_page();
      continue;
    }
    EXPECT_EQ(notices.first_on_page(step.kind), step.told) << "step " << number;
  }
}

constexpr auto kDownload = Refusal::UnaskedDownload;
constexpr auto kAddress = Refusal::BlockedAddress;
constexpr auto kHandOut = Refusal::DroppedHandOut;

std::vector<Step> flood(Refusal kind, int count) {
  std::vector<Step> steps{refused(kind, true)};
  for (int i = 1; i < count; ++i) steps.push_back(refused(kind, false));
  return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalCourse,
    testing::Values(Course{"TheFirstOfAKindIsToldTheSameKindAgainIsNot",
                           {refused(kAddress, true), refused(kAddress, false), refused(kAddress, false)}},
                    Course{"KindsAreToldEachOnTheirOwn",
                           {refused(kDownload, true), refused(kAddress, true), refused(kDownload, false),
                            refused(kHandOut, true), refused(kAddress, false), refused(kHandOut, false)}},
                    Course{"ANewDocumentTellsEveryKindAgain",
                           {refused(kDownload, true), refused(kAddress, true), refused(kHandOut, true), new_page(),
                            refused(kHandOut, true), refused(kDownload, true), refused(kAddress, true),
                            refused(kDownload, false)}},
                    Course{"ANewDocumentBeforeAnyRefusalChangesNothing",
                           {new_page(), new_page(), refused(kHandOut, true), refused(kHandOut, false)}},
                    Course{"AThousandRefusalsOnOnePageAreOneNotice", flood(kDownload, 1000)}),
    [](const testing::TestParamInfo<Course>& info) { return std::string(info.param.name); });

// Which refused targets the hooks tell of. Addresses for the desktop are left to the
// end-to-end tests: these hooks would hand them to a real program.
struct Target {
  const char* name;
  std::string address;
  bool told;
};

class RefusedTarget : public testing::TestWithParam<Target> {};

TEST_P(RefusedTarget, ToldByBothHooksOrNeither) {
  const shell::AppConfig config;
  const auto app = shell::AppHandle::without_windows({&config, nullptr, nullptr});
  const shell::WindowHandle window(std::make_shared<shell::detail::WindowInstance>());
  std::vector<Refusal> told;
  const qiro::navigation::TellRefusal tell = [&](const shell::WindowHandle& where, Refusal kind) {
    EXPECT_EQ(where, window);
    told.push_back(kind);
  };
  const auto hand_out = qiro::navigation::HandOut::create(app);
  const auto navigation = qiro::navigation::navigation_hook(hand_out, tell);
  const auto new_window = qiro::navigation::new_window_hook([](const url::Url&) {}, hand_out, tell);

  const auto target = url::parse(GetParam().address);
  ASSERT_TRUE(target) << GetParam().address;
  const std::vector<Refusal> expected = GetParam().told ? std::vector{Refusal::BlockedAddress} : std::vector<Refusal>{};
  navigation(window, *target, {});
  EXPECT_EQ(told, expected) << "the navigation hook";
  told.clear();
  new_window(window, *target, {.user_gesture = true});
  EXPECT_EQ(told, expected) << "the new-window hook";
}

std::string site_page(const std::string& path) {
  return std::string(qiro::site::SITE_URL->origin().serialization()) + path;
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedTarget,
                         testing::Values(Target{"AFile", "file:///etc/hostname", true},
                                         Target{"DataAddress", "data:text/html,<title>data</title>", true},
                                         Target{"OtherScheme", "ftp://example.com/", true},
                                         Target{"PackagedPagesHostOverHttp", "http://qiro.localhost/index.html", true},
                                         Target{"BlobOfAnotherOrigin", "blob:https://example.com/1234", true},
                                         // What pages make their frames of: never an address anyone tried to open.
                                         Target{"EmptyFrame", "about:blank", false},
                                         Target{"FrameOfItsOwnText", "about:srcdoc", false},
                                         Target{"TheSitesOwnPage", site_page("/games?id=1"), false},
                                         Target{"APackagedPage", "qiro://localhost/index.html", false}),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
