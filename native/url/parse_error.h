#pragma once

#include <string_view>

#include "base/expected.h"

namespace url {

// Why parsing failed. The URL Standard only says "failure"; each of its failure points is
// given the name that fits best:
//   RelativeUrlWithoutBase  no scheme ("no scheme state" without a base URL)
//   EmptyHost               a host is required but missing: "http://", "http://user@",
//                           "http://:80", "foo://@"
//   InvalidPort             the port has a non-digit or is above 65535
//   InvalidDomainCharacter  a forbidden domain code point in a domain (after percent-decoding
//                           and UTS 46 mapping), or a forbidden host code point in an opaque host
//   InvalidIpv4Address      the host ends in a number but the IPv4 parser fails
//   InvalidIpv6Address      the IPv6 parser fails, or "[" without a closing "]"
//   IdnaError               UTS 46 ToASCII reports an error, gives the empty string, or the
//                           percent-decoded host is not UTF-8
enum class ParseError : unsigned char {
  RelativeUrlWithoutBase,
  EmptyHost,
  InvalidPort,
  InvalidDomainCharacter,
  InvalidIpv4Address,
  InvalidIpv6Address,
  IdnaError,
};

// The enumerator's own name, e.g. "EmptyHost".
std::string_view name(ParseError error) noexcept;

// A parsed value or the reason there is none.
template <typename T>
using Result = base::Expected<T, ParseError>;

// The failure a parse returns: `return fail(ParseError::EmptyHost);`.
inline base::Unexpected<ParseError> fail(ParseError error) { return base::Unexpected(error); }

}  // namespace url
