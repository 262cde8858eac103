// Whole files: read strictly, and replaced so that the old file survives every failure whole.

#include "shell/storage/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using shell::storage::read_whole_file;
using shell::storage::replace_file;

const std::string kOld = "{\n  \"main\": {\n    \"width\": 1280\n  }\n}";  // whatever the last run wrote
// 600 bytes against the 37 of kOld: the size limit of 100 used below lies between the two.
const std::string kNew(600, 'n');

class WholeFile : public testing::Test {
 protected:
  // The modes expected below follow from this mask, whoever runs the tests: 0666 without 022 is
  // 0644 for a file, 0777 without 022 is 0755 for a folder. The mask belongs to the whole process,
  // so TearDown puts the old one back.
  void SetUp() override { old_umask_ = umask(022); }
  void TearDown() override { umask(old_umask_); }

  static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type
  // that st_mode also holds.
  static unsigned mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }
  // A folder is listed in no set order, so comparing the result with a list is sound only for a
  // single name, as the tests here do.
  static std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }

  test_support::TempFolder temp_{"window-state-test"};
  // Initialized from temp_, so it has to be declared after it.
  const fs::path root_ = temp_.path();
  mode_t old_umask_ = 0;
};

TEST_F(WholeFile, CreatesTheFolderChainAndTheFileWithTheUmaskApplied) {
  const fs::path folder = root_ / "config" / "com.example.app";
  const auto status = replace_file(folder, ".window-state.json", kNew);
  ASSERT_TRUE(status.has_value()) << status.error().message;
  EXPECT_EQ(contents(folder / ".window-state.json"), kNew);
  EXPECT_EQ(mode(folder / ".window-state.json"), 0644u);
  EXPECT_EQ(mode(root_ / "config"), 0755u);
  EXPECT_EQ(mode(folder), 0755u);
  EXPECT_EQ(names_in(folder), std::vector<std::string>{".window-state.json"});
}

TEST_F(WholeFile, ReplacesTheWholeOldFileAndKeepsItsPermissions) {
  write(root_ / ".window-state.json", std::string(5000, 'o'));  // longer than the new text
  // 0600 is not what the umask would give a new file (0644), so finding it again shows that the
  // mode came from the old file.
  chmod((root_ / ".window-state.json").c_str(), 0600);
  const auto status = replace_file(root_, ".window-state.json", kNew);
  ASSERT_TRUE(status.has_value()) << status.error().message;
  EXPECT_EQ(contents(root_ / ".window-state.json"), kNew);
  EXPECT_EQ(mode(root_ / ".window-state.json"), 0600u);
  EXPECT_EQ(names_in(root_), std::vector<std::string>{".window-state.json"});
}

// A file-size limit makes writes fail part-way, for root as for anyone, like a full disk.
class FileSizeLimit {
 public:
  // Lowers only the soft limit. The hard one stays, so the destructor can raise the soft limit
  // again without privileges.
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  // The limit goes first: were the handler restored before it, a write past the limit in between
  // could kill the process.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(WholeFile, LeavesTheOldFileWholeWhenTheWriteFailsPartWay) {
  write(root_ / ".window-state.json", kOld);
  // Declared outside the block so that the checks run after the limit is lifted; under it, the
  // test's own output could fail too when it goes to a file.
  shell::Status status;
  {
    const FileSizeLimit limit(100);  // room for the old file, not for the new text
    status = replace_file(root_, ".window-state.json", kNew);
  }
  EXPECT_FALSE(status.has_value());
  // The system's text for EFBIG: the error has to carry the reason the write gave.
  EXPECT_NE(status.error().message.find("File too large"), std::string::npos) << status.error().message;
  EXPECT_EQ(contents(root_ / ".window-state.json"), kOld);
  EXPECT_EQ(names_in(root_), std::vector<std::string>{".window-state.json"});  // no half-written leftovers
}

TEST_F(WholeFile, FailsWhenTheFolderCannotBeMade) {
  write(root_ / "config", "a file where the folder should be");
  const auto status = replace_file(root_ / "config" / "com.example.app", ".window-state.json", kNew);
  EXPECT_FALSE(status.has_value());
  // The search also accepts a longer path below "config", so the message may name either folder.
  EXPECT_NE(status.error().message.find((root_ / "config").string()), std::string::npos) << status.error().message;
  EXPECT_EQ(contents(root_ / "config"), "a file where the folder should be");
}

TEST_F(WholeFile, FailsWhenTheNameIsTakenByAFolder) {
  fs::create_directory(root_ / ".window-state.json");
  // Something inside the folder shows afterwards that it was neither removed nor emptied to make
  // room for the file.
  fs::create_directory(root_ / ".window-state.json" / "inside");
  EXPECT_FALSE(replace_file(root_, ".window-state.json", kNew).has_value());
  EXPECT_TRUE(fs::is_directory(root_ / ".window-state.json" / "inside"));
  EXPECT_EQ(names_in(root_), std::vector<std::string>{".window-state.json"});
}

TEST_F(WholeFile, ReadsAFileWholeUpToItsLimit) {
  const std::string text(20000, 'x');  // more than one read buffer
  write(root_ / "state", text);
  EXPECT_EQ(read_whole_file(root_ / "state"), text);
  EXPECT_EQ(read_whole_file(root_ / "state", 20000), text);
  // The limit is inclusive, and a file one byte over it gives nothing at all rather than its first
  // 19999 bytes.
  EXPECT_EQ(read_whole_file(root_ / "state", 19999), std::nullopt);
  EXPECT_EQ(read_whole_file(root_ / "absent"), std::nullopt);
  EXPECT_EQ(read_whole_file(root_), std::nullopt);  // a folder
}

TEST_F(WholeFile, APipeIsNotReadAndNotWaitedFor) {
  // Nobody writes to it: opened the usual way, the read would wait for a writer forever.
  const fs::path pipe = root_ / "state";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Runs on its own thread so that a read that hangs can be noticed. The future of std::async
  // waits for that thread in its destructor, so the read has to be let go before FAIL leaves the
  // test.
  auto reading = std::async(std::launch::async, [&] { return read_whole_file(pipe); });
  if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));  // lets the read end, so the test can
    FAIL() << "the read waited for a writer";
  }
  EXPECT_EQ(reading.get(), std::nullopt);
}

// What a copy cut off while it saved left behind goes; a running copy's, and anything that is
// not such a file, stays.
TEST(AbandonedTemporaries, OnlyThoseOfProcessesThatAreGoneAreRemoved) {
  test_support::TempFolder temp{"temporaries"};
  // Gives a process number that was real and is now gone. The child leaves through _exit, which
  // runs no destructors or exit handlers, so it neither removes the shared folder nor goes on with
  // the tests.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);  // reaped: its number names no process now
  const std::string gone = std::to_string(child);
  const std::string running = std::to_string(::getpid());
  // The form is a dot, the file's name, the process number, a counter and "tmp": for process 4321,
  // ".settings.json.4321.17.tmp".
  const std::vector<std::string> removed{".window-state.json." + gone + ".0.tmp", ".settings.json." + gone + ".17.tmp"};
  // Each name misses one condition: no temporary ending, a live process, no leading dot, a counter
  // that is no number, no counter, or no file name before the process number.
  const std::vector<std::string> kept{".window-state.json",
                                      ".settings.json." + running + ".3.tmp",
                                      "notes." + gone + ".0.tmp",  // not one of ours: no leading dot
                                      ".settings.json." + gone + ".x.tmp",
                                      ".settings.json." + gone + ".tmp",
                                      "." + gone + ".0.tmp"};
  for (const auto& name : removed) std::ofstream(temp.path() / name) << "half";
  for (const auto& name : kept) std::ofstream(temp.path() / name) << "kept";
  shell::storage::remove_abandoned_temporaries(temp.path());
  for (const auto& name : removed) EXPECT_FALSE(fs::exists(temp.path() / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(temp.path() / name)) << name;
}

TEST(AbandonedTemporaries, AFolderThatIsNotThereIsNothingToDo) {
  test_support::TempFolder temp{"temporaries"};
  // Nothing is compared afterwards: an exception from the call is what would fail the test.
  shell::storage::remove_abandoned_temporaries(temp.path() / "missing");
}

}  // namespace
