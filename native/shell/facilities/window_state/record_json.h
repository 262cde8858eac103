#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/facilities/window_state/record.h"

namespace shell::window_state {

// The file's text: a JSON object of records by label, pretty-printed with two-space indents,
// members in a fixed order, no line break after the last brace; "{}" for no records.
std::string write_records(const RecordMap& records);

// The records of a file's text, or nothing when any part of it is not a valid record file:
// every record needs all ten members exactly once, each of its type and in its field's
// range; members it does not know are skipped. A record may also be an array of the ten
// values in the written order.
std::optional<RecordMap> read_records(std::string_view text);

}  // namespace shell::window_state
