/*
 * Locale-independent byte tests and conversions; the tests reject bytes of 0x80 and above and
 * ascii_lowercase returns them unchanged, whether char is signed or not.
 */
#pragma once

// Byte-level character classes of Infra, as used by the URL Standard.

namespace url::detail {

constexpr bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }

constexpr bool is_ascii_alpha(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr bool is_ascii_alphanumeric(char c) noexcept { return is_ascii_digit(c) || is_ascii_alpha(c); }

constexpr bool is_ascii_hex_digit(char c) noexcept {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Requires is_ascii_hex_digit(c).
constexpr unsigned hex_digit_value(char c) noexcept {
  if (c <= '9') return static_cast<unsigned>(c - '0');
  // Digits sort below both letter ranges, so only letters get here; 0x20 folds case: 'B' becomes
  // 'b', giving 1 + 10 = 11.
  return static_cast<unsigned>((c | 0x20) - 'a' + 10);
}

constexpr char ascii_lowercase(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace url::detail
