/*
 * Checks the JSON text that maps window labels to zoom levels, both as written and as read back.
 * Reading gives a whole map or std::nullopt, so a single bad entry discards the rest. The layout
 * of the input is free, but each level must be a number within 0.2 to 10.0.
 */
#include "shell/facilities/zoom_level/zoom_file.h"

#include <gtest/gtest.h>

namespace {

using shell::zoom_level::read_zoom_levels;
using shell::zoom_level::write_zoom_levels;
using shell::zoom_level::ZoomLevels;

TEST(ZoomFile, WritesWhatItReads) {
  // Includes both ends of the accepted range, 0.2 and 10.0.
  const ZoomLevels levels{{"main", 1.4}, {"tools", 0.2}, {"wide", 10.0}};
  const std::string text = write_zoom_levels(levels);
  // Levels are written in short decimal form, and a whole number keeps its ".0".
  EXPECT_EQ(text, "{\n  \"main\": 1.4,\n  \"tools\": 0.2,\n  \"wide\": 10.0\n}");
  EXPECT_EQ(read_zoom_levels(text), levels);
  EXPECT_EQ(write_zoom_levels({}), "{}");
  EXPECT_EQ(read_zoom_levels("{}"), ZoomLevels{});
}

TEST(ZoomFile, ReadsAnyLayoutOfAGoodFile) {
  // A whole number is read as a level too: 2 becomes 2.0.
  EXPECT_EQ(read_zoom_levels(" {\"main\":2}\n"), (ZoomLevels{{"main", 2.0}}));
  EXPECT_EQ(read_zoom_levels("{\"main\": 1.2e0, \"other\": 0.5}"), (ZoomLevels{{"main", 1.2}, {"other", 0.5}}));
}

struct BadFile {
  const char* name;
  const char* text;
};

std::ostream& operator<<(std::ostream& out, const BadFile& c) { return out << c.name; }

class UnreadableZoomFile : public testing::TestWithParam<BadFile> {};

// An unreadable text gives no value at all, which is distinct from the empty map that "{}" gives.
TEST_P(UnreadableZoomFile, IsNoFileAtAll) { EXPECT_EQ(read_zoom_levels(GetParam().text), std::nullopt); }

// The range cases lie just outside the limits, 0.1 and 10.5, while 1e400 is too large for a
// double. The repeated label is refused even though both its levels are valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableZoomFile,
    testing::Values(BadFile{"empty", ""}, BadFile{"blank", "  \n"}, BadFile{"cut_off", "{\"main\": 1.4"},
                    BadFile{"not_json", "zoom=1.4"}, BadFile{"a_bare_number", "1.4"}, BadFile{"an_array", "[1.4]"},
                    BadFile{"trailing_text", "{\"main\": 1.4} x"}, BadFile{"two_objects", "{} {}"},
                    BadFile{"a_string", "{\"main\": \"1.4\"}"}, BadFile{"null", "{\"main\": null}"},
                    BadFile{"true", "{\"main\": true}"}, BadFile{"nested", "{\"main\": {\"level\": 1.4}}"},
                    BadFile{"in_an_array", "{\"main\": [1.4]}"}, BadFile{"below_the_lowest", "{\"main\": 0.1}"},
                    BadFile{"above_the_highest", "{\"main\": 10.5}"}, BadFile{"negative", "{\"main\": -1}"},
                    BadFile{"zero", "{\"main\": 0}"}, BadFile{"overflowing", "{\"main\": 1e400}"},
                    BadFile{"repeated_label", "{\"main\": 1.2, \"main\": 1.4}"},
                    BadFile{"one_bad_among_good", "{\"main\": 1.4, \"tools\": 20}"},
                    BadFile{"not_utf8", "{\"m\xff\": 1.4}"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

}  // namespace
