// A value kept in a file of its own: read strictly once, every change written whole, the last
// change the one on disk.

#include "shell/storage/kept_file.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using shell::storage::KeptFile;

// A number as its decimal digits and nothing else.
std::optional<int> read_number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
std::string write_number(const int& value) { return std::to_string(value); }

constexpr shell::storage::FileFormat<int> kNumber{read_number, write_number};

class Kept : public testing::Test {
 protected:
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string contents(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  KeptFile<int> open(int fallback = 7) { return KeptFile<int>::open(folder(), "number", kNumber, fallback); }
  fs::path folder() const { return temp_.path() / "config"; }

  test_support::TempFolder temp_{"kept-file"};
};

TEST_F(Kept, ReadsItsFileOnceAndStrictly) {
  fs::create_directory(folder());
  write(folder() / "number", "42");
  EXPECT_EQ(open().value(), 42);
  for (const char* not_quite : {"42 ", "", "forty-two", "4.2"}) {
    write(folder() / "number", not_quite);
    EXPECT_EQ(open().value(), 7) << "'" << not_quite << "'";
    EXPECT_EQ(contents(folder() / "number"), not_quite) << "untouched until the next change";
  }
  fs::remove(folder() / "number");
  EXPECT_EQ(open().value(), 7);
}

TEST_F(Kept, WritesEachChangeAndOnlyChanges) {
  auto kept = open();
  kept.change([](int&) { return false; });  // nothing changed: nothing written
  ASSERT_TRUE(kept.flush().has_value());
  EXPECT_FALSE(fs::exists(folder() / "number"));

  kept.change([](int& value) {
    value = 8;
    return true;
  });
  ASSERT_TRUE(kept.flush().has_value());
  EXPECT_EQ(contents(folder() / "number"), "8");
  EXPECT_EQ(open().value(), 8);
}

TEST_F(Kept, TheLastChangeIsTheOneOnDisk) {
  auto kept = open(0);
  std::vector<std::thread> changers;
  changers.reserve(4);
  for (int t = 0; t < 4; ++t)
    changers.emplace_back([kept]() mutable {
      for (int i = 0; i < 50; ++i) kept.change([](int& value) { return ++value, true; });
    });
  for (auto& changer : changers) changer.join();
  ASSERT_TRUE(kept.flush().has_value());
  EXPECT_EQ(kept.value(), 200);
  EXPECT_EQ(contents(folder() / "number"), "200");
}

TEST_F(Kept, AFailedWriteIsTriedAgain) {
  write(folder(), "a file where the folder should be");
  auto kept = open();
  kept.change([](int& value) { return value = 9, true; });
  EXPECT_FALSE(kept.flush().has_value());
  EXPECT_EQ(kept.value(), 9);

  fs::remove(folder());
  ASSERT_TRUE(kept.flush().has_value());
  EXPECT_EQ(contents(folder() / "number"), "9");
}

TEST_F(Kept, WithoutAFolderKeepsTheValueForTheRunOnly) {
  auto kept = KeptFile<int>::open(std::nullopt, "number", kNumber, 7);
  kept.change([](int& value) { return value = 9, true; });
  EXPECT_EQ(kept.value(), 9);
  EXPECT_TRUE(kept.flush().has_value());
  EXPECT_TRUE(fs::is_empty(temp_.path()));
}

}  // namespace
