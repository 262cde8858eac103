#pragma once

// Scanning helpers that look at several bytes per step. URLs are short, so the cost that counts
// is the per-byte loop overhead; reading eight bytes at a time (or four table entries) cuts it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace url::detail {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

inline std::uint64_t load8(const char* p) noexcept {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Whether some byte of `word` is below `limit` (at most 128). Bytes of 0x80 and above never
// borrow, so they cannot make a false hit.
constexpr bool has_byte_below(std::uint64_t word, unsigned limit) noexcept {
  return ((word - kOnes * limit) & ~word & kHighBits) != 0;
}

// Whether `text` has a byte of 0x80 or above.
inline bool has_non_ascii(std::string_view text) noexcept {
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) any |= load8(text.data() + i);
  for (; i < text.size(); ++i) any |= static_cast<unsigned char>(text[i]);
  return (any & kHighBits) != 0;
}

// The first position at or after `pos` whose byte has one of `mask`'s bits in `table`, or
// text.size().
inline std::size_t find_in_table(std::string_view text, std::size_t pos, const std::array<std::uint8_t, 256>& table,
                                 std::uint8_t mask) noexcept {
  const auto at = [&](std::size_t i) { return table[static_cast<unsigned char>(text[i])]; };
  while (pos + 4 <= text.size() && ((at(pos) | at(pos + 1) | at(pos + 2) | at(pos + 3)) & mask) == 0) {
    pos += 4;
  }
  while (pos < text.size() && (at(pos) & mask) == 0) ++pos;
  return pos;
}

}  // namespace url::detail
