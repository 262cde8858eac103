#pragma once

// The percent-encode sets of the URL Standard ("percent-encoded bytes") as one byte table.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "url/internal/scan.h"

namespace url::detail {

// One bit per percent-encode set. All sets contain every non-ASCII byte, so encoding UTF-8
// byte by byte is the same as "UTF-8 percent-encode" code point by code point.
enum EncodeSet : std::uint8_t {
  kC0ControlSet = 1 << 0,
  kFragmentSet = 1 << 1,
  kQuerySet = 1 << 2,
  kSpecialQuerySet = 1 << 3,
  kPathSet = 1 << 4,
  kUserinfoSet = 1 << 5,
};

constexpr std::array<std::uint8_t, 256> make_encode_table() {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const bool c0 = b < 0x20 || b > 0x7E;
    const bool fragment = c0 || b == ' ' || b == '"' || b == '<' || b == '>' || b == '`';
    const bool query = c0 || b == ' ' || b == '"' || b == '#' || b == '<' || b == '>';
    const bool special_query = query || b == '\'';
    const bool path = query || b == '?' || b == '^' || b == '`' || b == '{' || b == '}';
    const bool userinfo =
        path || b == '/' || b == ':' || b == ';' || b == '=' || b == '@' || (b >= '[' && b <= '^') || b == '|';
    table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(
        (c0 ? kC0ControlSet : 0) | (fragment ? kFragmentSet : 0) | (query ? kQuerySet : 0) |
        (special_query ? kSpecialQuerySet : 0) | (path ? kPathSet : 0) | (userinfo ? kUserinfoSet : 0));
  }
  return table;
}

inline constexpr std::array<std::uint8_t, 256> kEncodeTable = make_encode_table();

constexpr bool in_encode_set(char c, EncodeSet set) noexcept {
  return (kEncodeTable[static_cast<unsigned char>(c)] & set) != 0;
}

// "percent-encode" a byte: "%" and two upper-case hex digits.
inline void append_percent_encoded_byte(std::string& out, char c) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  const char encoded[3] = {'%', kHex[byte >> 4], kHex[byte & 0xF]};
  out.append(encoded, 3);
}

// "UTF-8 percent-encode" `bytes` (valid UTF-8) using `set`, appending to `out`.
inline void append_percent_encoded(std::string& out, std::string_view bytes, EncodeSet set) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t run = pos;
    pos = find_in_table(bytes, pos, kEncodeTable, set);
    out.append(bytes.data() + run, pos - run);
    if (pos == bytes.size()) break;
    append_percent_encoded_byte(out, bytes[pos]);
    ++pos;
  }
}

}  // namespace url::detail
