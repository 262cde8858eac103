// A bad value in the application configuration must fail the build, naming the value.

#include "tools/gen_config/access_config.h"
#include "tools/gen_config/app_config.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tools/gen_config/json_object.h"

namespace {

// The file is read anew on each call, so a test can spoil the document it gets without affecting
// the others. The path comes from the build.
nlohmann::json shipped_config() {
  std::ifstream in(QIRO_APP_CONFIG_JSON);
  return nlohmann::json::parse(in);
}

// Two pixels to a side with four bytes each make 2 * 2 * 4 = 16 bytes; the size and the buffer
// have to be changed together.
config::IconPixels tiny_icon() { return {2, std::vector<std::uint8_t>(2 * 2 * 4, 0xff)}; }

std::string generate(const nlohmann::json& document) {
  return config::generate_app_config(document, tiny_icon(), "app.json", "qiro::generated", "app_config");
}

TEST(ConfigGenerator, ShippedConfigurationCompilesIn) {
  const auto source = generate(shipped_config());
  EXPECT_NE(source.find(".label = \"main\""), std::string::npos);
  EXPECT_NE(source.find(".semver = {0, 1, 0}"), std::string::npos);
  // The expectations follow the shipped file, so they change with it: a new version, colour or
  // minimum width there needs the same edit here.
  EXPECT_NE(source.find(".background_color = shell::Rgba{18, 18, 18, 255}"), std::string::npos);
  EXPECT_NE(source.find(".min_width = 1024"), std::string::npos);
}

struct BadValue {
  const char* name;
  // Changes the shipped document in one place, so that the refusal can be put down to that change.
  // On a document that is not const, the JSON library's operator[] inserts a missing key, so a
  // setting renamed in the shipped file shows up as a different message, not as a crash.
  std::function<void(nlohmann::json&)> spoil;
  // Part of the expected message is enough. Where the wording is not under test, this is just the
  // path of the setting.
  const char* message;
};

class ConfigGeneratorRefuses : public testing::TestWithParam<BadValue> {};

TEST_P(ConfigGeneratorRefuses, BadValue) {
  auto document = shipped_config();
  GetParam().spoil(document);
  try {
    generate(document);
    // Reached when the spoiled document was accepted. FAIL records the failure and leaves the
    // test. An exception of a type other than ConfigError is not caught below and fails the test
    // as well.
    FAIL() << "accepted";
  } catch (const config::ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// "minWidht" is added beside the correct key, so the complaint is about an unknown setting and not
// a missing one. MinAboveInitial relies on the shipped width being less than 2000. "#12121" has
// five digits, one short of two for each colour, and "0.01.0" has three parts but a leading zero,
// which semantic versioning forbids.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigGeneratorRefuses,
    testing::Values(
        BadValue{"VersionNotSemver", [](auto& d) { d["identity"]["version"] = "0.1"; },
                 "identity.version: not a semantic version"},
        BadValue{"VersionLeadingZero", [](auto& d) { d["identity"]["version"] = "0.01.0"; }, "identity.version"},
        BadValue{"IdentifierNotReverseDns", [](auto& d) { d["identity"]["identifier"] = "qiro"; }, "identity.identifier"},
        BadValue{"MissingKey", [](auto& d) { d["windows"][0].erase("minWidth"); }, "windows[0].minWidth: missing"},
        BadValue{"UnknownKey", [](auto& d) { d["windows"][0]["minWidht"] = 1024; }, "windows[0].minWidht: unknown setting"},
        BadValue{"WrongType", [](auto& d) { d["windows"][0]["center"] = "yes"; }, "windows[0].center: expected true or false"},
        BadValue{"MinAboveInitial", [](auto& d) { d["windows"][0]["minWidth"] = 2000; }, "windows[0].minWidth"},
        BadValue{"NegativeSize", [](auto& d) { d["windows"][0]["height"] = -1; }, "windows[0].height"},
        BadValue{"BadColour", [](auto& d) { d["windows"][0]["backgroundColor"] = "#12121"; }, "windows[0].backgroundColor"},
        BadValue{"BadThrottling", [](auto& d) { d["windows"][0]["backgroundThrottling"] = "sometimes"; },
                 "windows[0].backgroundThrottling"},
        BadValue{"EmptyPolicy", [](auto& d) { d["security"]["contentSecurityPolicy"] = ""; },
                 "security.contentSecurityPolicy"},
        BadValue{"GrantsInConfiguration", [](auto& d) { d["security"]["grants"] = {"core:default"}; }, "security.grants"}),
    [](const auto& info) { return std::string(info.param.name); });

nlohmann::json shipped_access() {
  std::ifstream in(QIRO_ACCESS_CONFIG_JSON);
  return nlohmann::json::parse(in);
}

TEST(AccessGenerator, ResolvesPermissionSetsIntoFullCommandNames) {
  // The shipped file grants permission sets, and the generated source must hold the full command
  // names those sets stand for, each paired with a list of grants.
  const auto source = config::generate_access_tables(shipped_access(), "qiro::generated", "access_tables");
  EXPECT_NE(source.find("{\"plugin:window|title\", kGrantList0}"), std::string::npos);
  // Searching the whole source shows that the command appears nowhere in it, in no list at all.
  EXPECT_EQ(source.find("plugin:window|set_title"), std::string::npos);
}

// A separate suite is needed because these cases spoil the access document and go through the
// other generator; the shape of a case is the same.
class AccessGeneratorRefuses : public testing::TestWithParam<BadValue> {};

TEST_P(AccessGeneratorRefuses, BadValue) {
  auto document = shipped_access();
  GetParam().spoil(document);
  try {
    config::generate_access_tables(document, "qiro::generated", "access_tables");
    FAIL() << "accepted";
  } catch (const config::ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// UnknownSet and BadCommandName append to lists that are otherwise valid, so one bad entry is
// enough to refuse the whole file. RemoteGrantWithoutAddress changes just the context: the grant
// has no address, which a local grant can do without, and so the message names the url. An empty
// window list is refused and not taken to mean every window.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessGeneratorRefuses,
    testing::Values(
        BadValue{"UnknownSet", [](auto& d) { d["grants"][0]["permissions"].push_back("core:window:allow-set-title"); },
                 "unknown permission set core:window:allow-set-title"},
        BadValue{"GrantForNoWindow", [](auto& d) { d["grants"][0]["windows"] = nlohmann::json::array(); },
                 "grants[0].windows: a grant names at least one window"},
        BadValue{"RemoteGrantWithoutAddress", [](auto& d) { d["grants"][0]["context"] = "remote"; }, "grants[0].url"},
        BadValue{"BadCommandName", [](auto& d) { d["permissionSets"]["core:app:default"]["commands"].push_back("Set Title"); },
                 "permissionSets.core:app:default.commands"},
        BadValue{"ScopesAreNotReadByAnyCommand", [](auto& d) { d["scopes"]["global"].push_back("$HOME/*"); }, "scopes.global"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
