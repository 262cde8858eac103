#include "shell/facilities/single_instance/own_process.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace shell::single_instance {
namespace {

using namespace std::string_literals;

struct CmdlineCase {
  std::string cmdline;
  std::vector<std::string> args;
};

class SplitCommandLine : public testing::TestWithParam<CmdlineCase> {};

TEST_P(SplitCommandLine, KeepsEveryArgument) { EXPECT_EQ(split_command_line(GetParam().cmdline), GetParam().args); }

INSTANTIATE_TEST_SUITE_P(Cases, SplitCommandLine,
                         testing::Values(CmdlineCase{"", {}}, CmdlineCase{"qiro\0"s, {"qiro"}},
                                         CmdlineCase{"qiro\0--a\0b c\0"s, {"qiro", "--a", "b c"}},
                                         // Empty arguments are arguments.
                                         CmdlineCase{"qiro\0\0x\0"s, {"qiro", "", "x"}},
                                         CmdlineCase{"qiro\0\0"s, {"qiro", ""}},
                                         // A process that rewrote its arguments may leave the last NUL off.
                                         CmdlineCase{"qiro\0x"s, {"qiro", "x"}}, CmdlineCase{"qiro"s, {"qiro"}}));

TEST(OwnArguments, StartWithThisProgram) {
  const auto args = own_arguments();
  ASSERT_FALSE(args.empty());
  EXPECT_NE(args[0].find("single_instance_tests"), std::string::npos) << args[0];
}

// Runs `body` with the working directory at `dir`, and puts the old one back.
template <typename F>
void in_directory(const std::filesystem::path& dir, F body) {
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  body();
  std::filesystem::current_path(before);
}

class OwnWorkingDirectory : public testing::Test {
 protected:
  test_support::TempFolder temp_{"qiro-cwd"};
  const std::filesystem::path root_ = temp_.path();
};

TEST_F(OwnWorkingDirectory, IsTheDirectory) {
  in_directory(root_, [&] { EXPECT_EQ(own_working_directory(), root_.string()); });
}

TEST_F(OwnWorkingDirectory, HandlesPathsLongerThanAFirstGuess) {
  auto deep = root_;
  for (int i = 0; i < 12; ++i) deep /= std::string(60, static_cast<char>('a' + i));
  std::filesystem::create_directories(deep);
  ASSERT_GT(deep.string().size(), 700u);
  in_directory(deep, [&] { EXPECT_EQ(own_working_directory(), deep.string()); });
}

TEST_F(OwnWorkingDirectory, IsMadeUtf8) {
  const auto odd = root_ / "caf\xE9";
  std::filesystem::create_directory(odd);
  // The Latin-1 byte becomes U+FFFD.
  in_directory(odd, [&] { EXPECT_EQ(own_working_directory(), root_.string() + "/caf\xEF\xBF\xBD"); });
}

TEST_F(OwnWorkingDirectory, IsEmptyOnceTheDirectoryIsGone) {
  const auto gone = root_ / "gone";
  std::filesystem::create_directory(gone);
  in_directory(gone, [&] {
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    EXPECT_EQ(own_working_directory(), "");
  });
}

}  // namespace
}  // namespace shell::single_instance
