// Decoding with replacement, as the hand-off uses it for a process's arguments and folder.

#include "url/utf8.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

#define FFFD "\xEF\xBF\xBD"

struct Utf8Case {
  std::string bytes;
  std::string text;
};

class Utf8WithReplacement : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8WithReplacement, ReplacesEachMaximalBadSequenceOnce) {
  EXPECT_EQ(url::utf8_with_replacement(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8WithReplacement,
                         testing::Values(Utf8Case{"", ""}, Utf8Case{"/usr/bin/qiro_desktop", "/usr/bin/qiro_desktop"},
                                         Utf8Case{"Привет, 世界 😀", "Привет, 世界 😀"}, Utf8Case{"\xFF", FFFD},
                                         Utf8Case{"a\xFF"
                                                  "b",
                                                  "a" FFFD "b"},
                                         Utf8Case{"caf\xE9", "caf" FFFD},  // Latin-1
                                         Utf8Case{"\xE2\x82", FFFD},       // cut short by the end
                                         Utf8Case{"\xE2\x82"
                                                  "a",
                                                  FFFD "a"},                          // cut short by a new character
                                         Utf8Case{"\xE2\x82\xE2\x82\xAC", FFFD "€"},  // ... or by a new sequence
                                         Utf8Case{"\xF0\x9F\x98", FFFD},
                                         Utf8Case{"\x80\xBF", FFFD FFFD},                    // lone continuation bytes
                                         Utf8Case{"\xC0\x80", FFFD FFFD},                    // overlong NUL
                                         Utf8Case{"\xE0\x80\xAF", FFFD FFFD FFFD},           // overlong "/"
                                         Utf8Case{"\xED\xA0\x80", FFFD FFFD FFFD},           // a surrogate
                                         Utf8Case{"\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},  // beyond U+10FFFF
                                         Utf8Case{"\xF5\x80", FFFD FFFD},
                                         Utf8Case{"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
                                         Utf8Case{"nul\0inside"s, "nul\0inside"s}));

// Every one- and two-byte input, and every three-byte one starting with a lead byte: the
// result is always valid UTF-8, and valid input is never touched.
TEST(Utf8WithReplacement, AlwaysGivesValidTextAndKeepsValidText) {
  auto check = [](const std::string& bytes) {
    const std::string text = url::utf8_with_replacement(bytes);
    const bool has_nul = bytes.find('\0') != std::string::npos;
    if (has_nul) return;  // GLib's validator stops at NUL
    ASSERT_TRUE(g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        << testing::PrintToString(bytes);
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

}  // namespace
