/*
 * Holds the JSON form of window records to exact rules from both sides: the bytes write_records
 * produces and the texts read_records takes or refuses. Reading is all or nothing, giving either a
 * complete map or std::nullopt, so one bad record also costs the good ones around it. The writer
 * tests compare with literal text, while the table starts from one shared list of members, varies
 * a detail, and expects a given map or nothing. The record kMoved and the text in kMembers
 * describe the same window and have to change together.
 */
#include "shell/facilities/window_state/record_json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using shell::window_state::read_records;
using shell::window_state::RecordMap;
using shell::window_state::WindowRecord;
using shell::window_state::write_records;

// The values stand for width, height, x, y, prev_x, prev_y, maximized, visible, decorated and
// fullscreen. The six numbers all differ, so two swapped members show up in a comparison, and
// prev_x is negative to cover the sign.
const WindowRecord kMoved{1100, 700, 100, 150, -20, 30, true, true, false, false};

TEST(WriteRecords, LaysOutOneRecordToTheByte) {
  // Adjacent literals join into one string, so this fixes the two-space indentation, the member
  // order and the missing final line break as well as the values.
  EXPECT_EQ(write_records({{"main", kMoved}}),
            "{\n"
            "  \"main\": {\n"
            "    \"width\": 1100,\n"
            "    \"height\": 700,\n"
            "    \"x\": 100,\n"
            "    \"y\": 150,\n"
            "    \"prev_x\": -20,\n"
            "    \"prev_y\": 30,\n"
            "    \"maximized\": true,\n"
            "    \"visible\": true,\n"
            "    \"decorated\": false,\n"
            "    \"fullscreen\": false\n"
            "  }\n"
            "}");
}

TEST(WriteRecords, SeparatesSeveralRecordsAndEndsWithoutALineBreak) {
  // The lowest 32-bit int is spelled -2147483647 - 1 because 2147483648 does not fit an int and
  // the minus sign is applied only after the literal is read.
  const WindowRecord extremes{4294967295u, 0, -2147483647 - 1, 2147483647, 0, 0, false, false, true, true};
  // The default record comes out as zeros with visible and decorated true, so this also pins the
  // defaults of WindowRecord.
  EXPECT_EQ(write_records({{"main", WindowRecord{}}, {"tools", extremes}}),
            "{\n"
            "  \"main\": {\n"
            "    \"width\": 0,\n"
            "    \"height\": 0,\n"
            "    \"x\": 0,\n"
            "    \"y\": 0,\n"
            "    \"prev_x\": 0,\n"
            "    \"prev_y\": 0,\n"
            "    \"maximized\": false,\n"
            "    \"visible\": true,\n"
            "    \"decorated\": true,\n"
            "    \"fullscreen\": false\n"
            "  },\n"
            "  \"tools\": {\n"
            "    \"width\": 4294967295,\n"
            "    \"height\": 0,\n"
            "    \"x\": -2147483648,\n"
            "    \"y\": 2147483647,\n"
            "    \"prev_x\": 0,\n"
            "    \"prev_y\": 0,\n"
            "    \"maximized\": false,\n"
            "    \"visible\": false,\n"
            "    \"decorated\": true,\n"
            "    \"fullscreen\": true\n"
            "  }\n"
            "}");
}

// With no records there is no line break between the braces, unlike the layout with records.
TEST(WriteRecords, WritesNoRecordsAsAnEmptyObject) { EXPECT_EQ(write_records({}), "{}"); }

TEST(WriteRecords, EscapesLabelsSoTheyReadBack) {
  // The first label holds a quote, a backslash, a line feed and the control byte 0x01; the second
  // is plain non-ASCII text.
  const RecordMap records{{"say \"hi\"\\\n\x01", kMoved}, {"окно", kMoved}};
  const std::string text = write_records(records);
  EXPECT_NE(text.find(R"("say \"hi\"\\\n\u0001": {)"), std::string::npos) << text;
  EXPECT_NE(text.find("\"окно\": {"), std::string::npos) << text;
  EXPECT_EQ(read_records(text), records);
}

TEST(ReadRecords, ReadsWhatItWrites) {
  const RecordMap records{{"main", kMoved}, {"second", WindowRecord{1, 2, 3, 4, 5, 6, false, false, false, true}}};
  EXPECT_EQ(read_records(write_records(records)), records);
  // The result must be a present but empty map. An absent value would mean an unreadable text and
  // would not compare equal.
  EXPECT_EQ(read_records(write_records({})), RecordMap{});
}

struct ReadCase {
  const char* name;
  std::string text;
  std::optional<RecordMap> expected;  // nothing: the whole file is unreadable
};

// GoogleTest uses this operator to print a parameter, so a failure shows the case name instead of
// the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.name; }

// The moved record's members in their written order, for building files around them.
const std::string kMembers = R"("width": 1100, "height": 700, "x": 100, "y": 150, "prev_x": -20, "prev_y": 30, )"
                             R"("maximized": true, "visible": true, "decorated": false, "fullscreen": false)";

// Wraps a member list as the single record "main": the members "width": 1 give {"main": {"width":
// 1}}.
std::string file_with(const std::string& members) { return R"({"main": {)" + members + "}}"; }

// Changes the first match only, on a copy. The text must contain `from`, since a failed find makes
// replace throw std::out_of_range. First match matters: "100" would hit the inside of width's
// 1100, which is why the x cases search for the member name too.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

const RecordMap kMain{{"main", kMoved}};
const std::nullopt_t kUnreadable = std::nullopt;

class ReadRecordsTable : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadRecordsTable, AcceptsOrRefusesTheWholeFile) {
  EXPECT_EQ(read_records(GetParam().text), GetParam().expected) << GetParam().text;
}

// The cases before the blank line give a map, those after it give nothing. Numeric limits are
// tried on both sides: width 4294967295 is read and 4294967296 refused. 1100.0 and 11e2 equal 1100
// but are refused for how they are written. A record may also be an array of exactly ten values in
// member order. A repeated member is refused even when its value is the same. The cut at 60
// characters falls just after the y member. Case names become test names, so they must be unique
// and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadRecordsTable,
    testing::Values(
        ReadCase{"one_line", file_with(kMembers), kMain},
        ReadCase{"members_in_another_order",
                 R"({"main": {"fullscreen": false, "decorated": false, "visible": true, "maximized": true,)"
                 R"( "prev_y": 30, "prev_x": -20, "y": 150, "x": 100, "height": 700, "width": 1100}})",
                 kMain},
        ReadCase{"every_kind_of_whitespace",
                 "\r\n\t {\t\"main\"\r\n:\n{" + replaced(kMembers, ", ", " ,\t\r\n ") + "\n}\n}\r\n\t ", kMain},
        ReadCase{"no_whitespace_at_all",
                 R"({"main":{"width":1100,"height":700,"x":100,"y":150,"prev_x":-20,"prev_y":30,)"
                 R"("maximized":true,"visible":true,"decorated":false,"fullscreen":false}})",
                 kMain},
        ReadCase{"unknown_members_of_any_shape",
                 file_with(R"("theme": {"dark": [1, {"a": null}]}, )" + kMembers +
                           R"(, "zoom": 1.5, "notes": ["x", []], "tag": "t", "on": null)"),
                 kMain},
        ReadCase{"record_as_an_array", R"({"main": [1100, 700, 100, 150, -20, 30, true, true, false, false]})", kMain},
        ReadCase{"no_records", " { } ", RecordMap{}},
        ReadCase{"escaped_label", R"({"m\u0061in": {)" + kMembers + "}}", kMain},
        ReadCase{"limits_of_every_field",
                 file_with(R"("width": 4294967295, "height": 0, "x": -2147483648, "y": 2147483647, )"
                           R"("prev_x": 2147483647, "prev_y": -2147483648, "maximized": false, "visible": false, )"
                           R"("decorated": true, "fullscreen": true)"),
                 RecordMap{{"main", WindowRecord{4294967295u, 0, -2147483647 - 1, 2147483647, 2147483647,
                                                 -2147483647 - 1, false, false, true, true}}}},

        ReadCase{"missing_member", file_with(replaced(kMembers, R"(, "fullscreen": false)", "")), kUnreadable},
        ReadCase{"repeated_member", file_with(kMembers + R"(, "width": 1100)"), kUnreadable},
        ReadCase{"repeated_label", std::string(R"({"main": {)") + kMembers + "}, " + R"("main": {)" + kMembers + "}}",
                 kUnreadable},
        ReadCase{"one_bad_record_among_good_ones",
                 R"({"a": {)" + kMembers + R"(}, "b": {)" + replaced(kMembers, "1100", "-1") + "}}", kUnreadable},
        ReadCase{"negative_width", file_with(replaced(kMembers, "1100", "-1")), kUnreadable},
        ReadCase{"width_beyond_32_bits", file_with(replaced(kMembers, "1100", "4294967296")), kUnreadable},
        ReadCase{"x_beyond_32_bits", file_with(replaced(kMembers, "\"x\": 100", "\"x\": 2147483648")), kUnreadable},
        ReadCase{"x_below_32_bits", file_with(replaced(kMembers, "\"x\": 100", "\"x\": -2147483649")), kUnreadable},
        ReadCase{"prev_y_beyond_64_bits", file_with(replaced(kMembers, "30", "99999999999999999999")), kUnreadable},
        ReadCase{"width_with_a_fraction", file_with(replaced(kMembers, "1100", "1100.0")), kUnreadable},
        ReadCase{"width_with_an_exponent", file_with(replaced(kMembers, "1100", "11e2")), kUnreadable},
        ReadCase{"width_as_text", file_with(replaced(kMembers, "1100", "\"1100\"")), kUnreadable},
        ReadCase{"width_as_null", file_with(replaced(kMembers, "1100", "null")), kUnreadable},
        ReadCase{"flag_as_a_number", file_with(replaced(kMembers, "\"maximized\": true", "\"maximized\": 1")),
                 kUnreadable},
        ReadCase{"flag_as_text", file_with(replaced(kMembers, "\"visible\": true", "\"visible\": \"true\"")),
                 kUnreadable},
        ReadCase{"record_as_a_number", R"({"main": 5})", kUnreadable},
        ReadCase{"array_one_value_short", R"({"main": [1100, 700, 100, 150, -20, 30, true, true, false]})",
                 kUnreadable},
        ReadCase{"array_one_value_long", R"({"main": [1100, 700, 100, 150, -20, 30, true, true, false, false, false]})",
                 kUnreadable},
        ReadCase{"array_with_a_nested_value", R"({"main": [[1100], 700, 100, 150, -20, 30, true, true, false, false]})",
                 kUnreadable},
        ReadCase{"trailing_text", file_with(kMembers) + " x", kUnreadable},
        ReadCase{"second_top_level_value", file_with(kMembers) + "{}", kUnreadable},
        ReadCase{"cut_off_mid_write", file_with(kMembers).substr(0, 60), kUnreadable},
        ReadCase{"top_level_array", "[" + file_with(kMembers) + "]", kUnreadable},
        ReadCase{"empty_text", "", kUnreadable}, ReadCase{"comment", "// saved\n" + file_with(kMembers), kUnreadable},
        ReadCase{"invalid_utf8_label", "{\"\xff\": {" + kMembers + "}}", kUnreadable}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

}  // namespace
