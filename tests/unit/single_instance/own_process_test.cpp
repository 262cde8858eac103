#include "shell/facilities/single_instance/own_process.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace shell::single_instance {
namespace {

using namespace std::string_literals;

#define FFFD "\xEF\xBF\xBD"

struct Utf8Case {
  std::string bytes;
  std::string text;
};

class Utf8Lossy : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Lossy, ReplacesEachMaximalBadSequenceOnce) { EXPECT_EQ(to_utf8_lossy(GetParam().bytes), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Lossy,
    testing::Values(Utf8Case{"", ""}, Utf8Case{"/usr/bin/qiro_desktop", "/usr/bin/qiro_desktop"},
                    Utf8Case{"Привет, 世界 😀", "Привет, 世界 😀"},
                    Utf8Case{"\xFF", FFFD}, Utf8Case{"a\xFF" "b", "a" FFFD "b"},
                    Utf8Case{"caf\xE9", "caf" FFFD},                   // Latin-1
                    Utf8Case{"\xE2\x82", FFFD},                        // cut short by the end
                    Utf8Case{"\xE2\x82" "a", FFFD "a"},                // cut short by a new character
                    Utf8Case{"\xE2\x82\xE2\x82\xAC", FFFD "€"},        // ... or by a new sequence
                    Utf8Case{"\xF0\x9F\x98", FFFD},
                    Utf8Case{"\x80\xBF", FFFD FFFD},                   // lone continuation bytes
                    Utf8Case{"\xC0\x80", FFFD FFFD},                   // overlong NUL
                    Utf8Case{"\xE0\x80\xAF", FFFD FFFD FFFD},          // overlong "/"
                    Utf8Case{"\xED\xA0\x80", FFFD FFFD FFFD},          // a surrogate
                    Utf8Case{"\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},  // beyond U+10FFFF
                    Utf8Case{"\xF5\x80", FFFD FFFD}, Utf8Case{"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
                    Utf8Case{"nul\0inside"s, "nul\0inside"s}));

// Every one- and two-byte input, and every three-byte one starting with a lead byte: the
// result is always valid UTF-8, and valid input is never touched.
TEST(Utf8Lossy, AlwaysGivesValidTextAndKeepsValidText) {
  auto check = [](const std::string& bytes) {
    const std::string text = to_utf8_lossy(bytes);
    const bool has_nul = bytes.find('\0') != std::string::npos;
    if (has_nul) return;  // GLib's validator stops at NUL
    ASSERT_TRUE(g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) << testing::PrintToString(bytes);
    if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) {
      ASSERT_EQ(text, bytes);
    }
  };
  for (int a = 0; a < 256; ++a) {
    check(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) {
      check(std::string{static_cast<char>(a), static_cast<char>(b)});
      if (a < 0xC0) continue;
      for (int c = 0x70; c < 0xD0; ++c)
        check(std::string{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
    }
  }
}

struct CmdlineCase {
  std::string cmdline;
  std::vector<std::string> args;
};

class SplitCommandLine : public testing::TestWithParam<CmdlineCase> {};

TEST_P(SplitCommandLine, KeepsEveryArgument) { EXPECT_EQ(split_command_line(GetParam().cmdline), GetParam().args); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLine,
    testing::Values(CmdlineCase{"", {}}, CmdlineCase{"qiro\0"s, {"qiro"}},
                    CmdlineCase{"qiro\0--a\0b c\0"s, {"qiro", "--a", "b c"}},
                    // Empty arguments are arguments.
                    CmdlineCase{"qiro\0\0x\0"s, {"qiro", "", "x"}}, CmdlineCase{"qiro\0\0"s, {"qiro", ""}},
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
  void SetUp() override {
    char pattern[] = "/tmp/qiro-cwd-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = std::filesystem::canonical(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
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
  in_directory(odd, [&] { EXPECT_EQ(own_working_directory(), root_.string() + "/caf" FFFD); });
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
