// Host parsing and serializing of the WHATWG URL Standard
// (URL Standard, #hosts-(domains-and-ip-addresses)).

#include "url/host.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <utility>

#include "url/internal/ascii.h"
#include "url/internal/host_parser.h"
#include "url/internal/idna.h"
#include "url/internal/percent_encode.h"
#include "url/internal/scan.h"
#include "url/internal/utf8.h"
#include "url/percent_decode.h"

namespace url {

// "percent-decode" a string (URL Standard, #string-percent-decode).
std::string percent_decode(std::string_view input) {
  using detail::hex_digit_value;
  using detail::is_ascii_hex_digit;
  std::string output;
  output.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '%' && i + 2 < input.size() && is_ascii_hex_digit(input[i + 1]) &&
        is_ascii_hex_digit(input[i + 2])) {
      output.push_back(static_cast<char>(hex_digit_value(input[i + 1]) * 16 + hex_digit_value(input[i + 2])));
      i += 2;
    } else {
      output.push_back(input[i]);
    }
  }
  return output;
}

namespace detail {
namespace {

enum HostCodePoint : std::uint8_t {
  kForbiddenHost = 1 << 0,
  kForbiddenDomain = 1 << 1,
};

constexpr std::array<std::uint8_t, 256> make_host_table() {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const bool host = b == 0x00 || b == '\t' || b == '\n' || b == '\r' || b == ' ' || b == '#' || b == '/' ||
                      b == ':' || b == '<' || b == '>' || b == '?' || b == '@' || b == '[' || b == '\\' || b == ']' ||
                      b == '^' || b == '|';
    const bool domain = host || b < 0x20 || b == '%' || b == 0x7F;
    table[static_cast<std::size_t>(b)] =
        static_cast<std::uint8_t>((host ? kForbiddenHost : 0) | (domain ? kForbiddenDomain : 0));
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> kHostTable = make_host_table();

bool is_forbidden(char c, HostCodePoint kind) noexcept {
  return (kHostTable[static_cast<unsigned char>(c)] & kind) != 0;
}

bool contains_forbidden(std::string_view text, HostCodePoint kind) noexcept {
  return std::any_of(text.begin(), text.end(), [kind](char c) { return is_forbidden(c, kind); });
}

// IPv4 number parser (URL Standard, #ipv4-number-parser). Values above 2^32 are
// clamped to 2^32: every caller rejects them alike.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) noexcept {
  constexpr std::uint64_t kTooLarge = std::uint64_t{1} << 32;
  // 1. The empty string is no number.
  if (input.empty()) return std::nullopt;
  // 3-5. "0x"/"0X" selects hexadecimal, a leading "0" octal.
  unsigned radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  // 6. "0x" alone is zero.
  if (input.empty()) return 0;
  // 7-8.
  std::uint64_t value = 0;
  for (char c : input) {
    unsigned digit = 0;
    if (radix == 16) {
      if (!is_ascii_hex_digit(c)) return std::nullopt;
      digit = hex_digit_value(c);
    } else {
      if (!is_ascii_digit(c)) return std::nullopt;
      digit = static_cast<unsigned>(c - '0');
      if (digit >= radix) return std::nullopt;
    }
    value = std::min(value * radix + digit, kTooLarge);
  }
  return value;
}

// Find the IPv6 address compressed piece index
// (URL Standard, #find-the-ipv6-address-compressed-piece-index): the first of the
// longest runs of zero pieces, if it is longer than one piece.
int compressed_piece_index(const Ipv6Pieces& address) noexcept {
  int longest_index = -1;
  int longest_size = 1;
  int found_index = -1;
  int found_size = 0;
  for (int i = 0; i < 8; ++i) {
    if (address[static_cast<std::size_t>(i)] != 0) {
      if (found_size > longest_size) {
        longest_index = found_index;
        longest_size = found_size;
      }
      found_index = -1;
      found_size = 0;
    } else {
      if (found_index == -1) found_index = i;
      ++found_size;
    }
  }
  return found_size > longest_size ? found_index : longest_index;
}

// Opaque-host parser (URL Standard, #concept-opaque-host-parser).
Result<HostKind> parse_opaque_host_into(std::string& out, std::string_view input) {
  // 1. Forbidden host code points fail; the validation errors of steps 2-3 do not.
  if (contains_forbidden(input, kForbiddenHost)) return fail(ParseError::InvalidDomainCharacter);
  // 4.
  append_percent_encoded(out, input, kC0ControlSet);
  return input.empty() ? HostKind::Empty : HostKind::Opaque;
}

// Domain parser with beStrict false (URL Standard, #concept-domain-to-ascii).
// `domain` is valid UTF-8. Appends the ASCII domain to `out`.
Result<void> parse_domain_into(std::string& out, std::string_view domain) {
  const std::size_t start = out.size();
  if (!has_non_ascii(domain)) {
    // 5. An ASCII domain is only lowercased, whatever Unicode ToASCII would say of it (for web
    // compatibility, e.g. xn-- labels that are not valid Punycode).
    out.append(domain);
    char* const ascii_domain = out.data() + start;
    for (std::size_t i = 0; i < domain.size(); ++i) {
      // Step 8, forbidden domain code points, on the way.
      if (is_forbidden(ascii_domain[i], kForbiddenDomain)) return fail(ParseError::InvalidDomainCharacter);
      ascii_domain[i] = ascii_lowercase(ascii_domain[i]);
    }
    return {};
  }
  // 6.
  if (!unicode_to_ascii(domain, out)) return fail(ParseError::IdnaError);
  const std::string_view result = std::string_view(out).substr(start);
  // 7.
  if (result.empty()) return fail(ParseError::IdnaError);
  // 8. UseSTD3ASCIIRules is off, so ToASCII lets such code points through (e.g. U+FF05 maps to %).
  if (contains_forbidden(result, kForbiddenDomain)) return fail(ParseError::InvalidDomainCharacter);
  return {};
}

}  // namespace

// Host parser (URL Standard, #concept-host-parser).
Result<HostKind> parse_host_into(std::string& out, std::string_view input, bool is_opaque) {
  // 1. An IPv6 address in brackets.
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') return fail(ParseError::InvalidIpv6Address);
    const std::optional<Ipv6Pieces> address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return fail(ParseError::InvalidIpv6Address);
    out.push_back('[');
    append_ipv6(out, *address);
    out.push_back(']');
    return HostKind::Ipv6;
  }
  // 2.
  if (is_opaque) return parse_opaque_host_into(out, input);
  // 3. The URL parser never gets here with empty input; parse_host() can.
  if (input.empty()) return fail(ParseError::EmptyHost);
  // 4-7, with a fast path for input without percent-encoded bytes, which needs no copy.
  const std::size_t start = out.size();
  Result<void> domain;
  if (input.find('%') == std::string_view::npos) {
    domain = parse_domain_into(out, input);
  } else {
    const std::string decoded = percent_decode(input);
    // A decoded byte sequence that is not UTF-8 gives U+FFFD, which ToASCII always rejects.
    if (!is_valid_utf8(decoded)) return fail(ParseError::IdnaError);
    domain = parse_domain_into(out, decoded);
  }
  if (!domain) return fail(domain.error());
  const std::string_view ascii_domain = std::string_view(out).substr(start);
  // 8. A domain whose last label is a number has to be an IPv4 address.
  if (ends_in_a_number(ascii_domain)) {
    const std::optional<std::uint32_t> address = parse_ipv4(ascii_domain);
    if (!address) return fail(ParseError::InvalidIpv4Address);
    out.resize(start);
    append_ipv4(out, *address);
    return HostKind::Ipv4;
  }
  // 9.
  return HostKind::Domain;
}

// Ends in a number checker (URL Standard, #ends-in-a-number-checker).
bool ends_in_a_number(std::string_view input) noexcept {
  // 2-3. Split on ".", dropping one trailing empty label.
  if (!input.empty() && input.back() == '.') input.remove_suffix(1);
  // 4.
  const std::string_view last = input.substr(input.rfind('.') + 1);
  // 5. Only digits: "09" is caught later by the IPv4 parser.
  if (!last.empty() && std::all_of(last.begin(), last.end(), is_ascii_digit)) return true;
  // 6. Otherwise only a hexadecimal IPv4 number ("0x" and hex digits) parses.
  return last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') &&
         std::all_of(last.begin() + 2, last.end(), is_ascii_hex_digit);
}

// IPv4 parser (URL Standard, #concept-ipv4-parser).
std::optional<std::uint32_t> parse_ipv4(std::string_view input) noexcept {
  // 1-2. Split on "."; a trailing empty part is dropped unless it is the only part.
  if (input.size() > 1 && input.back() == '.') input.remove_suffix(1);
  std::array<std::uint64_t, 4> numbers{};
  std::size_t count = 0;
  for (;;) {
    const std::size_t dot = input.find('.');
    // 3. More than four parts.
    if (count == 4) return std::nullopt;
    // 5. Every part has to be an IPv4 number.
    const std::optional<std::uint64_t> number = parse_ipv4_number(input.substr(0, dot));
    if (!number) return std::nullopt;
    numbers[count++] = *number;
    if (dot == std::string_view::npos) break;
    input.remove_prefix(dot + 1);
  }
  // 7. All but the last part are bytes.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  // 8. The last part fills the remaining bytes.
  if (numbers[count - 1] >= (std::uint64_t{1} << (8 * (5 - count)))) return std::nullopt;
  // 9-13.
  std::uint64_t ipv4 = numbers[count - 1];
  for (std::size_t i = 0; i + 1 < count; ++i) ipv4 += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(ipv4);
}

// IPv6 parser (URL Standard, #concept-ipv6-parser).
std::optional<Ipv6Pieces> parse_ipv6(std::string_view input) noexcept {
  constexpr int kEof = -1;
  const auto c = [input](std::size_t i) -> int {
    return i < input.size() ? static_cast<unsigned char>(input[i]) : kEof;
  };
  const auto is_digit_at = [&c](std::size_t i) { return c(i) >= '0' && c(i) <= '9'; };
  const auto is_hex_at = [&c](std::size_t i) { return c(i) != kEof && is_ascii_hex_digit(static_cast<char>(c(i))); };

  // 1-4.
  Ipv6Pieces address{};
  int piece_index = 0;
  int compress = -1;
  std::size_t pointer = 0;
  // 5. A leading "::".
  if (c(pointer) == ':') {
    if (c(pointer + 1) != ':') return std::nullopt;
    pointer += 2;
    ++piece_index;
    compress = piece_index;
  }
  // 6.
  while (c(pointer) != kEof) {
    // 6.1.
    if (piece_index == 8) return std::nullopt;
    // 6.2. Compression.
    if (c(pointer) == ':') {
      if (compress != -1) return std::nullopt;
      ++pointer;
      ++piece_index;
      compress = piece_index;
      continue;
    }
    // 6.3-6.4. Up to four hex digits.
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && is_hex_at(pointer)) {
      value = value * 0x10 + hex_digit_value(input[pointer]);
      ++pointer;
      ++length;
    }
    // 6.5. An IPv4 address in the last two pieces.
    if (c(pointer) == '.') {
      if (length == 0) return std::nullopt;
      pointer -= length;
      if (piece_index > 6) return std::nullopt;
      int numbers_seen = 0;
      while (c(pointer) != kEof) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (c(pointer) == '.' && numbers_seen < 4) {
            ++pointer;
          } else {
            return std::nullopt;
          }
        }
        if (!is_digit_at(pointer)) return std::nullopt;
        while (is_digit_at(pointer)) {
          const int number = c(pointer) - '0';
          if (ipv4_piece == -1) {
            ipv4_piece = number;
          } else if (ipv4_piece == 0) {
            return std::nullopt;  // no leading zeros
          } else {
            ipv4_piece = ipv4_piece * 10 + number;
          }
          if (ipv4_piece > 255) return std::nullopt;
          ++pointer;
        }
        auto& piece = address[static_cast<std::size_t>(piece_index)];
        piece = static_cast<std::uint16_t>(piece * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    // 6.6-6.7. A piece ends in ":" that is not the last code point, or at the end.
    if (c(pointer) == ':') {
      ++pointer;
      if (c(pointer) == kEof) return std::nullopt;
    } else if (c(pointer) != kEof) {
      return std::nullopt;
    }
    // 6.8-6.9.
    address[static_cast<std::size_t>(piece_index)] = static_cast<std::uint16_t>(value);
    ++piece_index;
  }
  // 7. Move the pieces after the compression to the end.
  if (compress != -1) {
    int swaps = piece_index - compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[static_cast<std::size_t>(piece_index)],
                address[static_cast<std::size_t>(compress + swaps - 1)]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    // 8. Without compression all eight pieces are needed.
    return std::nullopt;
  }
  return address;
}

// IPv4 serializer (URL Standard, #concept-ipv4-serializer).
void append_ipv4(std::string& out, std::uint32_t address) {
  char text[16];
  char* p = text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    p = std::to_chars(p, text + sizeof text, (address >> shift) & 0xFF).ptr;
    if (shift != 0) *p++ = '.';
  }
  out.append(text, static_cast<std::size_t>(p - text));
}

// IPv6 serializer (URL Standard, #concept-ipv6-serializer).
void append_ipv6(std::string& out, const Ipv6Pieces& address) {
  const int compress = compressed_piece_index(address);
  bool ignore0 = false;
  for (int i = 0; i < 8; ++i) {
    const std::uint16_t piece = address[static_cast<std::size_t>(i)];
    if (ignore0 && piece == 0) continue;
    ignore0 = false;
    if (compress == i) {
      out.append(i == 0 ? "::" : ":");
      ignore0 = true;
      continue;
    }
    char text[4];
    const char* end = std::to_chars(text, text + sizeof text, piece, 16).ptr;
    out.append(text, static_cast<std::size_t>(end - text));
    if (i != 7) out.push_back(':');
  }
}

Host host_from_serialization(HostKind kind, std::string_view serialized) {
  switch (kind) {
    case HostKind::Domain:
      return Host::domain(std::string(serialized));
    case HostKind::Opaque:
      return Host::opaque(std::string(serialized));
    case HostKind::Ipv4:
      return Host::ipv4(parse_ipv4(serialized).value_or(0));
    case HostKind::Ipv6:
      return Host::ipv6(parse_ipv6(serialized.substr(1, serialized.size() - 2)).value_or(Ipv6Pieces{}));
    case HostKind::Empty:
      break;
  }
  return Host::empty();
}

}  // namespace detail

Host Host::domain(std::string ascii_domain) { return Host(HostKind::Domain, std::move(ascii_domain)); }

Host Host::opaque(std::string opaque_host) { return Host(HostKind::Opaque, std::move(opaque_host)); }

Host Host::ipv4(std::uint32_t address) {
  Host host(HostKind::Ipv4, {});
  host.ipv4_ = address;
  return host;
}

Host Host::ipv6(const Ipv6Pieces& pieces) {
  Host host(HostKind::Ipv6, {});
  host.ipv6_ = pieces;
  return host;
}

Host Host::empty() { return Host(HostKind::Empty, {}); }

// Host serializer (URL Standard, #concept-host-serializer).
std::string serialize_host(const Host& host) {
  std::string out;
  switch (host.kind()) {
    case HostKind::Ipv4:
      detail::append_ipv4(out, host.ipv4_address());
      break;
    case HostKind::Ipv6:
      out.push_back('[');
      detail::append_ipv6(out, host.ipv6_pieces());
      out.push_back(']');
      break;
    case HostKind::Domain:
    case HostKind::Opaque:
    case HostKind::Empty:
      out = host.name();
      break;
  }
  return out;
}

Result<Host> parse_host(std::string_view input, bool is_opaque) {
  std::string serialized;
  const Result<HostKind> kind = detail::parse_host_into(serialized, input, is_opaque);
  if (!kind) return fail(kind.error());
  return detail::host_from_serialization(*kind, serialized);
}

}  // namespace url
