/*
 * Builds the record file's text by appending to a single string. write_records goes through the
 * map in label order and gives each record to append_record, whose members are numbers and
 * booleans, so labels are the only text that needs escaping. The names and their order must stay
 * in step with the reader's field table, because the reader refuses a record that lacks one of
 * them.
 */
#include <cstdio>
#include <string>
#include <type_traits>

#include "shell/facilities/window_state/record_json.h"

namespace shell::window_state {
namespace {

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

template <typename T>
void append_member(std::string& out, std::string_view key, T value, bool last) {
  out += "    \"";
  out += key;
  out += "\": ";
  // std::to_string would write a bool as 1 or 0, which the reader refuses for a boolean member.
  if constexpr (std::is_same_v<T, bool>)
    out += value ? "true" : "false";
  else
    out += std::to_string(value);
  out += last ? "\n" : ",\n";
}

void append_record(std::string& out, const WindowRecord& r) {
  out += "{\n";
  append_member(out, "width", r.width, false);
  append_member(out, "height", r.height, false);
  append_member(out, "x", r.x, false);
  append_member(out, "y", r.y, false);
  append_member(out, "prev_x", r.prev_x, false);
  append_member(out, "prev_y", r.prev_y, false);
  append_member(out, "maximized", r.maximized, false);
  append_member(out, "visible", r.visible, false);
  append_member(out, "decorated", r.decorated, false);
  append_member(out, "fullscreen", r.fullscreen, true);
  out += "  }";
}

}  // namespace

std::string write_records(const RecordMap& records) {
  if (records.empty()) return "{}";
  std::string out = "{";
  // Written before each record, so the first gets just a line break and no comma trails the last.
  const char* separator = "\n";
  for (const auto& [label, record] : records) {
    out += separator;
    separator = ",\n";
    out += "  ";
    append_json_string(out, label);
    out += ": ";
    append_record(out, record);
  }
  out += "\n}";
  return out;
}

}  // namespace shell::window_state
