// The configuration the program runs from is what native/config/ and native/icons/ say, and a
// bad value or icon fails the build, naming it.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "shell/access/access_check.h"
#include "shell/core/gobject_ref.h"
#include "src/app/generated.h"
#include "support/temp_folder.h"
#include "tools/gen_config/access_config.h"
#include "tools/gen_config/app_config.h"
#include "tools/gen_config/icon_file.h"
#include "tools/gen_config/json_object.h"

namespace {

// A file that cannot be opened gives an empty stream, on which parse() throws, so a wrong path
// fails the test instead of passing for an empty document.
nlohmann::json read_json(const char* path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

std::string shipped_icon(const char* file) { return std::string(QIRO_ICON_DIR) + "/" + file; }

// A valid list for the cases that spoil something else.
std::vector<config::IconPixels> one_icon() {
  // Two pixels by two with four bytes each are the 16 bytes a valid icon of size 2 needs.
  return {{"icon.png", 2, std::vector<std::uint8_t>(std::size_t{16}, 0xff)}};
}

// Gives a reference into the compiled-in table, so there is no null to return when the label is
// absent; the exception fails the test that asked.
const shell::WindowEntry& main_entry() {
  for (const auto& entry : qiro::generated::app_config().windows)
    if (entry.label == "main") return entry;
  throw std::logic_error("no main entry compiled in");
}

std::string hex_of(const shell::Rgba& colour) {
  // Room for '#', six digits and the closing zero. The alpha is left out, so the tests that care
  // check it apart, and the digits are lower case, so the texts compared with them must be too.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  return text;
}

// The build generated and compiled these tables from the shipped files.
TEST(CompiledInConfiguration, HoldsTheShippedValues) {
  // The JSON is read again while the test runs and held against what was compiled in, so tables
  // left over from an older file show up here.
  const auto document = read_json(QIRO_APP_CONFIG_JSON);
  const auto& config = qiro::generated::app_config();
  EXPECT_EQ(config.identity.version, document["identity"]["version"].get<std::string>());
  const auto& semver = config.identity.semver;
  // The three numbers joined again must give the version text exactly; a suffix after the patch
  // number would fail this.
  EXPECT_EQ(std::to_string(semver.major) + "." + std::to_string(semver.minor) + "." + std::to_string(semver.patch),
            document["identity"]["version"].get<std::string>());
  EXPECT_EQ(config.identity.identifier, document["identity"]["identifier"].get<std::string>());

  const auto& entry = main_entry();
  // The compiled entry is found by its label but the shipped one by its place, so the main window
  // has to stay the first in the file.
  const auto& shipped = document["windows"][0];
  EXPECT_EQ(entry.min_width, shipped["minWidth"].get<int>());
  EXPECT_EQ(entry.min_height, shipped["minHeight"].get<int>());
  EXPECT_FALSE(entry.max_width);
  // Fatal, because the next check dereferences it.
  ASSERT_TRUE(entry.background_color);
  EXPECT_EQ(hex_of(*entry.background_color), shipped["backgroundColor"].get<std::string>());
  EXPECT_EQ(entry.background_color->alpha, 255);
}

// The value of a custom property of the splash page's stylesheet, as written there.
std::string splash_property(const std::string& name) {
  std::ifstream in(std::string(QIRO_PAGE_DIR) + "/splash.css");
  const std::string css((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The colon belongs to the key, so a search for "--bg" passes over a longer name that merely
  // begins with it. The first match in the file is taken, so a later redefinition is not seen.
  const std::string key = name + ":";
  const auto at = css.find(key);
  // An empty text equals no colour that hex_of() writes, so a property missing from the stylesheet
  // fails the comparison.
  if (at == std::string::npos) return "";
  // Takes what lies between the blanks after the colon and the next semicolon: "--bg: #123456;"
  // gives "#123456".
  const auto begin = css.find_first_not_of(' ', at + key.size());
  return css.substr(begin, css.find(';', begin) - begin);
}

// What the window draws over the site's pages has the colours the splash page has: a change of
// either that leaves the other behind fails here.
TEST(CompiledInConfiguration, WindowColoursAreTheSplashPages) {
  const auto& entry = main_entry();
  ASSERT_TRUE(entry.accent_color);
  EXPECT_EQ(hex_of(*entry.accent_color), splash_property("--accent"));
  EXPECT_EQ(entry.accent_color->alpha, 255);
  ASSERT_TRUE(entry.background_color);
  EXPECT_EQ(hex_of(*entry.background_color), splash_property("--bg"));
}

// Each way a window may treat autoplay reaches its entry as that value, and nothing else.
TEST(GeneratedConfiguration, NamesTheAutoplayRuleTheEntryGives) {
  const std::pair<const char*, const char*> kCases[] = {{"allow", "shell::Autoplay::Allow"},
                                                        {"withoutSound", "shell::Autoplay::WithoutSound"},
                                                        {"deny", "shell::Autoplay::Deny"}};
  for (const auto& [value, emitted] : kCases) {
    SCOPED_TRACE(value);
    // Read afresh for each value, so one pass leaves nothing behind for the next.
    auto document = read_json(QIRO_APP_CONFIG_JSON);
    document["windows"][0]["autoplay"] = value;
    const auto text = config::generate_app_config(document, one_icon(), "app.json", "qiro::generated", "app_config");
    // The comma after the value makes the match cover the whole enumerator, not just the beginning
    // of a longer one.
    EXPECT_NE(text.find(std::string(".autoplay = ") + emitted + ","), std::string::npos) << text;
  }
}

// Every size the build lists reaches the window with its file's pixels; the small ones, drawn
// for their size, keep the icon theme's margin clear around the square.
TEST(CompiledInConfiguration, CarriesEveryShippedIconSize) {
  const std::pair<int, const char*> kShipped[] = {{16, "16x16.png"},      {24, "24x24.png"}, {32, "32x32.png"},
                                                  {48, "48x48.png"},      {64, "64x64.png"}, {128, "128x128.png"},
                                                  {256, "128x128@2x.png"}};
  const auto icons = qiro::generated::app_config().window_icons;
  // The sizes listed are all different and the loop finds each of them, so an equal count also
  // rules out an extra icon.
  ASSERT_EQ(icons.size(), std::size(kShipped));
  for (const auto& shipped_entry : kShipped) {
    const int size = shipped_entry.first;  // a name the lambda below can capture
    const char* file = shipped_entry.second;
    SCOPED_TRACE(file);
    const auto icon = std::ranges::find(icons, size, &shell::WindowIcon::size);
    ASSERT_NE(icon, icons.end());
    const auto shipped = config::read_icon(shipped_icon(file));
    // Fatal, because alpha() below works out its offsets from size and would read outside the
    // pixels of a smaller picture.
    ASSERT_EQ(shipped.size, size);
    EXPECT_TRUE(std::ranges::equal(icon->rgba, shipped.rgba));

    // Rows follow one another with four bytes a pixel, alpha last: at size 16, pixel (8, 8) is
    // number 136 and its alpha is byte 547.
    const auto alpha = [&](int x, int y) { return shipped.rgba[(y * size + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0) << "corner";
    EXPECT_EQ(alpha(size / 2, size / 2), 255) << "centre";
    // Larger icons are held to the clear corner and the solid centre alone.
    if (size > 64) continue;
    // Whole division: 1 pixel at sizes 16 and 24, 2 at 32, 3 at 48 and 4 at 64.
    const int margin = size / 16;
    // One pass checks the top, left, bottom and right edges together: the four alphas are joined
    // with OR, which is 0 only when all of them are.
    for (int along = 0; along < size; ++along)
      for (int in = 0; in < margin; ++in)
        ASSERT_EQ(alpha(along, in) | alpha(in, along) | alpha(along, size - 1 - in) | alpha(size - 1 - in, along), 0)
            << "margin at " << along << ", " << in;
  }
}

TEST(CompiledInConfiguration, ResolvesPermissionSetsIntoTheCommandsTheyName) {
  const auto& tables = qiro::generated::access_tables();
  // A command is allowed when at least one grant matches it, so an empty result means refusal. The
  // lookup runs on the compiled tables, which shows that the names of sets have been turned into
  // the commands inside them.
  const auto local_main = [&](std::string_view command) {
    return !shell::matching_grants(tables, {command, "main", "main", shell::CallContext::Local, "qiro://localhost/"})
                .empty();
  };
  EXPECT_TRUE(local_main("plugin:window|title"));       // in core:window:default
  EXPECT_FALSE(local_main("plugin:window|set_title"));  // named by no set the rules use
}

enum class Generator { App, Access };

// One fault put into an otherwise valid document. The message is a part of the expected error, at
// times just the path of the setting, which leaves the rest of its wording free.
struct BadValue {
  const char* name;
  Generator generator;
  std::function<void(nlohmann::json&)> spoil;
  const char* message;
};

class GeneratorRefuses : public testing::TestWithParam<BadValue> {};

TEST_P(GeneratorRefuses, BadValue) {
  const auto& c = GetParam();
  // Each case spoils its own copy of the shipped file, so the fault it adds is the one thing that
  // can be refused, as long as the shipped file itself is accepted.
  auto document = read_json(c.generator == Generator::App ? QIRO_APP_CONFIG_JSON : QIRO_ACCESS_CONFIG_JSON);
  c.spoil(document);
  try {
    if (c.generator == Generator::App)
      config::generate_app_config(document, one_icon(), "app.json", "qiro::generated", "app_config");
    else
      config::generate_access_tables(document, "qiro::generated", "access_tables");
    // Reached only when the generator raised nothing; without it an accepted bad value would pass
    // the test. An exception of another type is not caught below and fails the test as well.
    FAIL() << "accepted";
  } catch (const config::ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

constexpr Generator kApp = Generator::App;
constexpr Generator kAccess = Generator::Access;

// Some cases lean on the shipped values: a minWidth of 2000 is refused for being above the initial
// width, so that width has to stay below 2000 for the case to mean anything.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorRefuses,
    testing::Values(
        BadValue{"VersionNotSemver", kApp, [](auto& d) { d["identity"]["version"] = "0.1"; },
                 "identity.version: not a semantic version"},
        BadValue{"VersionLeadingZero", kApp, [](auto& d) { d["identity"]["version"] = "0.01.0"; }, "identity.version"},
        BadValue{"IdentifierNotReverseDns", kApp, [](auto& d) { d["identity"]["identifier"] = "qiro"; },
                 "identity.identifier"},
        BadValue{"MissingKey", kApp, [](auto& d) { d["windows"][0].erase("minWidth"); },
                 "windows[0].minWidth: missing"},
        BadValue{"UnknownKey", kApp, [](auto& d) { d["windows"][0]["minWidht"] = 1024; },
                 "windows[0].minWidht: unknown setting"},
        BadValue{"WrongType", kApp, [](auto& d) { d["windows"][0]["center"] = "yes"; },
                 "windows[0].center: expected true or false"},
        BadValue{"MinAboveInitial", kApp, [](auto& d) { d["windows"][0]["minWidth"] = 2000; }, "windows[0].minWidth"},
        BadValue{"NegativeSize", kApp, [](auto& d) { d["windows"][0]["height"] = -1; }, "windows[0].height"},
        BadValue{"BadColour", kApp, [](auto& d) { d["windows"][0]["backgroundColor"] = "#12121"; },
                 "windows[0].backgroundColor"},
        BadValue{"BadThrottling", kApp, [](auto& d) { d["windows"][0]["backgroundThrottling"] = "sometimes"; },
                 "windows[0].backgroundThrottling"},
        BadValue{"BadAutoplay", kApp, [](auto& d) { d["windows"][0]["autoplay"] = "sometimes"; },
                 "windows[0].autoplay: expected \"allow\""},
        BadValue{"AutoplayNotText", kApp, [](auto& d) { d["windows"][0]["autoplay"] = true; }, "windows[0].autoplay"},
        BadValue{"EmptyPolicy", kApp, [](auto& d) { d["security"]["contentSecurityPolicy"] = ""; },
                 "security.contentSecurityPolicy"},
        BadValue{"GrantsInConfiguration", kApp, [](auto& d) { d["security"]["grants"] = {"core:default"}; },
                 "security.grants"},
        // Keys the program has one way to honour accept that value alone.
        BadValue{"NoShadow", kApp, [](auto& d) { d["windows"][0]["shadow"] = false; },
                 "windows[0].shadow: only true is supported"},
        BadValue{"ContentProtected", kApp, [](auto& d) { d["windows"][0]["contentProtected"] = true; },
                 "windows[0].contentProtected: only false is supported"},
        BadValue{"FrozenPrototypes", kApp, [](auto& d) { d["security"]["freezePrototype"] = true; },
                 "security.freezePrototype: only false is supported"},
        BadValue{"IsolatedCommands", kApp, [](auto& d) { d["security"]["isolatedCommands"] = true; },
                 "security.isolatedCommands: only false is supported"},
        BadValue{"LocalFiles", kApp, [](auto& d) { d["security"]["localFileAccess"]["enabled"] = true; },
                 "security.localFileAccess.enabled: only false is supported"},
        BadValue{"LocalFilePaths", kApp, [](auto& d) { d["security"]["localFileAccess"]["allowedPaths"] = {"/tmp"}; },
                 "security.localFileAccess.allowedPaths: only [] is supported"},
        BadValue{"DevelopmentPolicy", kApp,
                 [](auto& d) { d["security"]["devContentSecurityPolicy"] = "default-src *"; },
                 "security.devContentSecurityPolicy: only null is supported"},
        BadValue{"SecondWindowOwnWebData", kApp,
                 [](auto& d) {
                   // A copy of the first window with a label of its own, so that the differing
                   // incognito is what gets refused and not a repeated label.
                   auto second = d["windows"][0];
                   second["label"] = "second";
                   second["incognito"] = true;
                   d["windows"].push_back(second);
                 },
                 "windows[1]: incognito, dataDirectory and proxyUrl must be those of windows[0]"},
        BadValue{"UnknownSet", kAccess,
                 [](auto& d) { d["grants"][0]["permissions"].push_back("core:window:allow-set-title"); },
                 "unknown permission set core:window:allow-set-title"},
        BadValue{"GrantForNoWindow", kAccess, [](auto& d) { d["grants"][0]["windows"] = nlohmann::json::array(); },
                 "grants[0].windows: a grant names at least one window"},
        BadValue{"RemoteGrantWithoutAddress", kAccess, [](auto& d) { d["grants"][0]["context"] = "remote"; },
                 "grants[0].url"},
        BadValue{"BadCommandName", kAccess,
                 [](auto& d) { d["permissionSets"]["core:app:default"]["commands"].push_back("Set Title"); },
                 "permissionSets.core:app:default.commands"},
        BadValue{"ScopesAreNotReadByAnyCommand", kAccess, [](auto& d) { d["scopes"]["global"].push_back("$HOME/*"); },
                 "scopes.global"}),
    [](const auto& info) { return std::string(info.param.name); });

std::string save_png(const std::filesystem::path& path, bool alpha, int width, int height) {
  // gdk_pixbuf_new() returns a reference the caller owns; adopt() takes it over without adding
  // one, so the picture is freed on every way out, the throw included.
  auto pixbuf = shell::GRef<GdkPixbuf>::adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, width, height));
  gdk_pixbuf_fill(pixbuf.get(), 0x5f4cfeff);
  // The first null declines the error details, the second ends the list of options. A failed save
  // throws something other than ConfigError, so it cannot be mistaken for a refusal.
  if (!gdk_pixbuf_save(pixbuf.get(), path.c_str(), "png", nullptr, nullptr))
    throw std::runtime_error("cannot save " + path.string());
  return path.string();
}

// One bad icon among good ones stops the build, and the message names that one.
struct BadIcon {
  const char* name;
  // The fault may surface here, when read_icon() throws, or later, when the generator is given the
  // pixels; the test calls both inside one try block and expects the same form of message.
  std::function<config::IconPixels(const std::string& path)> make;  // the bad icon, as the file `path`
  const char* message;
};

class IconListRefused : public testing::TestWithParam<BadIcon> {};

TEST_P(IconListRefused, NamingTheBadIcon) {
  const auto& c = GetParam();
  const test_support::TempFolder folder("qiro-icons");
  const std::string bad = (folder.path() / "bad.png").string();
  try {
    // The bad icon stands between two good ones, so the message has to pick it out. The 16x16 in
    // front is also what the case with a repeated size collides with.
    std::vector<config::IconPixels> icons;
    icons.push_back(config::read_icon(shipped_icon("16x16.png")));
    icons.push_back(c.make(bad));
    icons.push_back(config::read_icon(shipped_icon("32x32.png")));
    config::generate_app_config(read_json(QIRO_APP_CONFIG_JSON), icons, "app.json", "qiro::generated", "app_config");
    FAIL() << "accepted";
  } catch (const config::ConfigError& e) {
    // Where a case gives no message, as for the file that is not an image, this checks just that
    // the icon is named.
    EXPECT_NE(std::string(e.what()).find("window icon " + bad + ": " + c.message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IconListRefused,
    testing::Values(BadIcon{"NoAlpha", [](auto& path) { return config::read_icon(save_png(path, false, 24, 24)); },
                            "expected a square 8-bit RGBA PNG"},
                    BadIcon{"NotSquare", [](auto& path) { return config::read_icon(save_png(path, true, 24, 20)); },
                            "expected a square 8-bit RGBA PNG"},
                    BadIcon{"NotAnImage",
                            [](auto& path) {
                              // The stream is a temporary, closed at the end of this statement, so
                              // the text is on disk before the file is read.
                              std::ofstream(path) << "not a picture";
                              return config::read_icon(path);
                            },
                            ""},
                    BadIcon{"PixelsCutShort",
                            [](auto& path) {
                              // A picture of size 24 needs 2304 bytes; this one has 2303.
                              return config::IconPixels{path, 24, std::vector<std::uint8_t>(24 * 24 * 4 - 1)};
                            },
                            "expected square RGBA pixels"},
                    BadIcon{"SecondOfASize",
                            [](auto& path) {
                              auto again = config::read_icon(shipped_icon("16x16.png"));
                              // Renamed, because the pixels come from the same file as the good
                              // icon and the message must name the second one.
                              again.name = path;
                              return again;
                            },
                            "a second icon of 16x16 pixels"}),
    [](const auto& info) { return std::string(info.param.name); });

// GDK keeps a window's icons up to the first one the X server cannot take, so the table must
// put the small ones first, whatever order the build lists the files in.
TEST(IconList, ComesOutSmallestFirst) {
  std::vector<config::IconPixels> icons;
  // Deliberately out of order, so a generator that kept the order it was given would fail.
  for (const char* file : {"64x64.png", "16x16.png", "32x32.png"})
    icons.push_back(config::read_icon(shipped_icon(file)));
  const std::string source =
      config::generate_app_config(read_json(QIRO_APP_CONFIG_JSON), icons, "app.json", "qiro::generated", "app_config");
  const auto at = [&](const char* entry) { return source.find(entry); };
  // Only the largest needs this check: a missing entry gives npos, the greatest value, which would
  // satisfy the last comparison as its right side. A missing 16 or 32 fails on the left side of
  // its own.
  ASSERT_NE(at("{64, kWindowIcon64}"), std::string::npos) << source.substr(0, 200);
  EXPECT_LT(at("{16, kWindowIcon16}"), at("{32, kWindowIcon32}"));
  EXPECT_LT(at("{32, kWindowIcon32}"), at("{64, kWindowIcon64}"));
}

// No single icon is at fault here, so the message speaks of the list and names no file.
TEST(IconList, MustNotBeEmpty) {
  try {
    config::generate_app_config(read_json(QIRO_APP_CONFIG_JSON), {}, "app.json", "qiro::generated", "app_config");
    FAIL() << "accepted";
  } catch (const config::ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("window icons: none given"), std::string::npos) << e.what();
  }
}

}  // namespace
