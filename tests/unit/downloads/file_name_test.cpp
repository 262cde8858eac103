/*
 * Feeds suggested names to safe_file_name and checks the one it proposes: the last part of a path,
 * without control or direction characters, without dots and blanks around it, cut to a byte limit.
 * When nothing usable is left it returns the fallback passed as second argument. The table pins
 * exact results; the last test checks validity and length on input that is hard to cut.
 */
#include "shell/window/downloads/file_name.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
  const char* what;
  std::string suggested;
  std::string proposed;
};

class SafeFileName : public testing::TestWithParam<NameCase> {};

TEST_P(SafeFileName, ProposesAPlainNameThatStaysInItsFolder) {
  EXPECT_EQ(shell::safe_file_name(GetParam().suggested, "download"), GetParam().proposed) << GetParam().what;
}

const std::string kLongStem(300, 'a');
// 150 letters make 300 bytes, so a cut that lands on an odd byte would split a letter.
const std::string kCyrillicStem = [] {
  std::string stem;
  for (int i = 0; i < 150; ++i) stem += "ё";  // two bytes each
  return stem;
}();

// With ".csv" kept, 196 of the 200 bytes are left for the stem, which is 98 two-byte letters. The
// isolate's literal is in two pieces because the b after \xa6 would otherwise be read as another
// hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFileName,
    testing::Values(
        NameCase{"a plain name", "scores.csv", "scores.csv"},
        NameCase{"spaces and brackets", "scores (1).csv", "scores (1).csv"},
        NameCase{"Cyrillic", "таблица очков.csv", "таблица очков.csv"},
        NameCase{"a path", "../../.config/autostart/x.desktop", "x.desktop"},
        NameCase{"a Windows path", "C:\\Users\\me\\scores.csv", "scores.csv"},
        NameCase{"a trailing separator", "reports/", "reports"}, NameCase{"hidden", ".bashrc", "bashrc"},
        NameCase{"dots and blanks around", " ..scores.csv  ", "scores.csv"},
        NameCase{"control characters", std::string("sco\x01res\x7f.c\ts\nv", 14), "scores.csv"},
        NameCase{"a C1 control", "sco\xc2\x85res.csv", "scores.csv"},
        NameCase{"a right-to-left override", "report\xe2\x80\xaevsc.exe", "reportvsc.exe"},
        NameCase{"an isolate",
                 "a\xe2\x81\xa6"
                 "b.txt",
                 "ab.txt"},
        NameCase{"invalid UTF-8", "sc\xffores.csv", "sc\xef\xbf\xbdores.csv"}, NameCase{"empty", "", "download"},
        NameCase{"only a separator", "/", "download"}, NameCase{"only dots", "..", "download"},
        NameCase{"only controls", "\x01\x02", "download"},
        NameCase{"too long, the extension kept", kLongStem + ".csv", std::string(196, 'a') + ".csv"},
        NameCase{"too long, no extension", kLongStem, std::string(200, 'a')},
        NameCase{"too long, cut between characters", kCyrillicStem + ".csv", kCyrillicStem.substr(0, 196) + ".csv"},
        NameCase{"a long tail after the last dot is no extension", "x." + kLongStem, "x." + std::string(198, 'a')}));

TEST(SafeFileName, IsAlwaysValidUtf8WithinTheBound) {
  // An odd number of bytes, a four-byte character in front, and 250 lead bytes with nothing
  // following them. Repair can turn one bad byte into three, so the limit has to hold for the
  // repaired name, not the suggested one.
  for (const std::string& suggested : {kCyrillicStem + "x", "\xf0\x9f\x8e\xb2" + kLongStem, std::string(250, '\xd0')}) {
    const std::string name = shell::safe_file_name(suggested, "download");
    EXPECT_TRUE(g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) << name;
    EXPECT_LE(name.size(), shell::kMaxFileNameBytes);
    EXPECT_FALSE(name.empty());
  }
}

}  // namespace
