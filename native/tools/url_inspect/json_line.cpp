/*
 * Decodes a line of JSON text to a string in two passes. The first scan rewrites lone surrogate
 * escapes, and only then does the JSON parser run, since it would refuse the whole line otherwise.
 */
#include "tools/url_inspect/json_line.h"

#include <nlohmann/json.hpp>

#include <cstddef>

namespace url_inspect {
namespace {

// The UTF-16 code unit of the "\uXXXX" escape at `pos`, if there is one.
std::optional<unsigned> escaped_unit(std::string_view text, std::size_t pos) {
  if (pos + 6 > text.size() || text[pos] != '\\' || text[pos + 1] != 'u') return std::nullopt;
  unsigned unit = 0;
  for (std::size_t i = pos + 2; i < pos + 6; ++i) {
    const char c = text[i];
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      // Setting bit 0x20 folds upper case to lower: 'D' (0x44) becomes 'd' (0x64), digit 13.
      digit = static_cast<unsigned>(c - '0');
    } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
      digit = static_cast<unsigned>((c | 0x20) - 'a' + 10);
    } else {
      return std::nullopt;
    }
    unit = unit * 16 + digit;
  }
  return unit;
}

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string with_unpaired_surrogates_replaced(std::string_view text) {
  std::string out;
  // Each step writes as many characters as it reads, so this capacity suffices.
  out.reserve(text.size());
  bool in_string = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') in_string = !in_string;
    if (!in_string || c != '\\') {
      out.push_back(c);
      ++i;
      continue;
    }
    const std::optional<unsigned> unit = escaped_unit(text, i);
    if (!unit) {
      // Another escape: keep it whole so that an escaped quote does not end the string.
      out.append(text.substr(i, 2));
      // For a backslash that ends the text, substr yields one character and this moves past the
      // end, which stops the loop.
      i += 2;
      continue;
    }
    if (is_high_surrogate(*unit)) {
      // At the end of the text escaped_unit() finds nothing, so a final high surrogate counts as
      // unpaired.
      const std::optional<unsigned> next = escaped_unit(text, i + 6);
      if (next && is_low_surrogate(*next)) {
        out.append(text.substr(i, 12));
        i += 12;
        continue;
      }
    }
    if (is_high_surrogate(*unit) || is_low_surrogate(*unit)) {
      out.append("\\uFFFD");
    } else {
      out.append(text.substr(i, 6));
    }
    i += 6;
  }
  return out;
}

std::optional<std::string> read_json_string(std::string_view line) {
  const nlohmann::json value =
      nlohmann::json::parse(with_unpaired_surrogates_replaced(line), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, malformed JSON gives a discarded value, which is not a string either.
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

}  // namespace url_inspect
