// A download on its way to the user's folder: the destination holds the old file or the whole
// new one, and nothing is left over.

#include "shell/window/downloads/partial_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using shell::PartialFile;

class PartialFileTest : public testing::Test {
 protected:
  void SetUp() override { destination_ = (root_ / "scores.csv").string(); }

  static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  // Every file under the folder, with what it holds.
  std::map<std::string, std::string> folder() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      found[fs::relative(entry.path(), root_).string()] = text.str();
    }
    return found;
  }
  size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(root_), {})); }

  test_support::TempFolder temp_{"partial-file-test"};
  const fs::path root_ = temp_.path();
  std::string destination_;
};

TEST_F(PartialFileTest, IsWrittenInAHiddenFolderOfItsOwnBesideTheDestination) {
  auto file = PartialFile::beside(destination_);
  ASSERT_TRUE(file.has_value()) << file.error().message;
  const fs::path path = file.value().path();
  EXPECT_EQ(path.filename(), "scores.csv");
  EXPECT_EQ(path.parent_path().parent_path(), root_);
  const std::string folder = path.parent_path().filename().string();
  EXPECT_EQ(folder.rfind(".scores.csv.", 0), 0u) << folder;
  EXPECT_TRUE(fs::is_directory(path.parent_path()));
  EXPECT_FALSE(fs::exists(path));  // the writer creates it
  EXPECT_NE(PartialFile::beside(destination_).value().path(), path);
}

TEST_F(PartialFileTest, CommitReplacesTheDestinationWholeAndLeavesNothingElse) {
  write(destination_, "the user's own");
  auto file = PartialFile::beside(destination_);
  ASSERT_TRUE(file.has_value());
  write(file.value().path(), "the site's");
  EXPECT_EQ(folder(),
            (std::map<std::string, std::string>{{"scores.csv", "the user's own"},
                                                {fs::relative(file.value().path(), root_).string(), "the site's"}}));
  ASSERT_TRUE(file.value().commit().has_value());
  EXPECT_EQ(folder(), (std::map<std::string, std::string>{{"scores.csv", "the site's"}}));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(PartialFileTest, DiscardingOrLettingGoLeavesTheDestinationAsItWas) {
  write(destination_, "the user's own");
  {
    auto discarded = PartialFile::beside(destination_);
    write(discarded.value().path(), "half of the site's");
    discarded.value().discard();
    auto unwritten = PartialFile::beside(destination_);
    auto dropped = PartialFile::beside(destination_);
    write(dropped.value().path(), "half of the site's");
  }
  EXPECT_EQ(folder(), (std::map<std::string, std::string>{{"scores.csv", "the user's own"}}));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(PartialFileTest, DiscardingTakesWhatTheWriterKeptBesideTheFile) {
  write(destination_, "the user's own");
  auto file = PartialFile::beside(destination_);
  ASSERT_TRUE(file.has_value());
  // A writer that works in a file of its own beside the path, renamed into it once whole, and
  // still has it there when the download is called off.
  write(file.value().path() + ".wkdownload", "half of the site's");
  file.value().discard();
  EXPECT_EQ(folder(), (std::map<std::string, std::string>{{"scores.csv", "the user's own"}}));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(PartialFileTest, ACommitThatCannotRenameLeavesNothingBehind) {
  auto file = PartialFile::beside(destination_);
  ASSERT_TRUE(file.has_value());
  // Nothing was written: there is nothing to put in place.
  EXPECT_FALSE(file.value().commit().has_value());
  EXPECT_EQ(entries(), 0u);
}

TEST_F(PartialFileTest, AFolderThatIsNotThereIsAnError) {
  const auto file = PartialFile::beside((root_ / "missing" / "scores.csv").string());
  ASSERT_FALSE(file.has_value());
  EXPECT_NE(file.error().message.find("missing"), std::string::npos) << file.error().message;
}

}  // namespace
