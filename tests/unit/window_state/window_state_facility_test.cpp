// The facility from the application's side: its file between runs and its commands' answers.

#include "shell/facilities/window_state/window_state_facility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "shell/app/app.h"
#include "shell/core/main_thread.h"
#include "shell/facilities/window_state/record_json.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using shell::window_state::Aspect;
using shell::window_state::RecordMap;
using shell::window_state::WindowAspects;
using shell::window_state::WindowRecord;
using shell::window_state::WindowStateFacility;

// Everything but visibility, so whether a window is shown is left out of what is restored.
const WindowAspects kProgramAspects = WindowAspects::all().without(Aspect::Visible);

// An application with no windows, whose configuration folder is a fresh XDG_CONFIG_HOME.
class Facility : public testing::Test {
 protected:
  void SetUp() override {
    // The test's own thread is bound as the main thread before the application handle is made.
    shell::bind_main_thread();
    // The final 1 replaces a value already set, so the tests work in the temporary folder and not
    // in the user's own configuration.
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    config_.identity.identifier = "com.example.app";
    app_ = std::make_unique<shell::AppHandle>(shell::AppHandle::without_windows({&config_, nullptr, nullptr}));
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  fs::path file() const { return root_ / "com.example.app" / ".window-state.json"; }
  // The folder is created first because an output stream does not create missing folders. The
  // stream is a temporary, closed at the end of its statement, so the text is on disk before setup
  // reads it.
  void write_file(const std::string& text) const {
    fs::create_directories(file().parent_path());
    std::ofstream(file(), std::ios::binary) << text;
  }
  // A missing file gives an empty string, which differs from the "{}" of a file with no records.
  std::string read_file() const {
    std::ifstream in(file(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Member order matters: root_ is initialised from temp_, and app_, which was given a pointer to
  // config_, is destroyed before it.
  test_support::TempFolder temp_{"window-state-facility"};
  const fs::path root_ = temp_.path();
  shell::AppConfig config_;
  std::unique_ptr<shell::AppHandle> app_;
};

// No window opens, so what is written at exit can come only from the file that setup loaded.
TEST_F(Facility, WritesBackTheRecordsOfWindowsThatDidNotOpen) {
  const RecordMap earlier{{"main", WindowRecord{1100, 700, 100, 150, 40, 60, true, true, true, false}},
                          {"tools", WindowRecord{300, 200, -5, 7, 0, 0, false, false, false, true}}};
  write_file(shell::window_state::write_records(earlier));
  WindowStateFacility facility(kProgramAspects);
  ASSERT_TRUE(facility.setup(*app_).has_value());
  facility.exiting(*app_);
  EXPECT_EQ(read_file(), shell::window_state::write_records(earlier));
}

// A bad file does not make setup fail. It counts as no records, and exit then overwrites it.
TEST_F(Facility, ReplacesAFileItCannotReadAtExit) {
  write_file(R"({"main": {"width": -1}})");
  WindowStateFacility facility(kProgramAspects);
  ASSERT_TRUE(facility.setup(*app_).has_value());
  facility.exiting(*app_);
  EXPECT_EQ(read_file(), "{}");
}

TEST_F(Facility, CreatesTheFolderAndTheFileOnTheFirstRun) {
  WindowStateFacility facility(kProgramAspects);
  ASSERT_TRUE(facility.setup(*app_).has_value());
  EXPECT_FALSE(fs::exists(file()));  // loading never writes
  facility.exiting(*app_);
  EXPECT_EQ(read_file(), "{}");
}

// The name replaces only the last part of the path; the folder still comes from the application's
// identifier.
TEST_F(Facility, UsesTheFileNameItWasGiven) {
  WindowStateFacility facility(kProgramAspects, "other.json");
  ASSERT_TRUE(facility.setup(*app_).has_value());
  facility.exiting(*app_);
  EXPECT_TRUE(fs::exists(root_ / "com.example.app" / "other.json"));
}

}  // namespace
