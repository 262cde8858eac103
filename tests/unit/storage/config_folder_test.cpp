#include "shell/storage/config_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using shell::storage::config_folder;

struct DirCase {
  const char* name;
  std::map<std::string, std::string> env;
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const DirCase& c) { return out << c.name; }

class ConfigDirectory : public testing::TestWithParam<DirCase> {};

TEST_P(ConfigDirectory, FollowsTheXdgRules) {
  const auto env = GetParam().env;
  const auto lookup = [&env](const char* name) -> std::optional<std::string_view> {
    const auto found = env.find(name);
    if (found == env.end()) return std::nullopt;
    return std::string_view(found->second);
  };
  const auto folder = config_folder("com.qiro.desktop", lookup);
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(folder->string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, ConfigDirectory,
    testing::Values(DirCase{"absolute_xdg_config_home",
                            {{"XDG_CONFIG_HOME", "/xdg/conf"}, {"HOME", "/home/u"}},
                            "/xdg/conf/com.qiro.desktop"},
                    DirCase{"relative_xdg_config_home_is_ignored",
                            {{"XDG_CONFIG_HOME", "conf"}, {"HOME", "/home/u"}},
                            "/home/u/.config/com.qiro.desktop"},
                    DirCase{"empty_xdg_config_home_is_ignored",
                            {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}},
                            "/home/u/.config/com.qiro.desktop"},
                    DirCase{"no_xdg_config_home", {{"HOME", "/home/u"}}, "/home/u/.config/com.qiro.desktop"}),
    [](const testing::TestParamInfo<DirCase>& info) { return std::string(info.param.name); });

TEST(ConfigDirectory, FallsBackToThePasswordEntryWithoutHome) {
  const auto folder = config_folder("com.qiro.desktop", [](const char*) { return std::nullopt; });
  ASSERT_TRUE(folder.has_value()) << "the user running the tests has a password entry";
  EXPECT_TRUE(folder->is_absolute()) << *folder;
  EXPECT_EQ(folder->parent_path().filename(), ".config");
  EXPECT_EQ(folder->filename(), "com.qiro.desktop");
}

}  // namespace
