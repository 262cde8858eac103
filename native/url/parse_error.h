#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "checks/checks.h"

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
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(ParseError error) : error_(error) {}

  bool has_value() const noexcept { return value_.has_value(); }
  explicit operator bool() const noexcept { return has_value(); }

  // These require has_value().
  T& value() & {
    QIRO_CHECK(value_, "a Result's value is read only when it has one");
    return *value_;
  }
  const T& value() const& {
    QIRO_CHECK(value_, "a Result's value is read only when it has one");
    return *value_;
  }
  T&& value() && {
    QIRO_CHECK(value_, "a Result's value is read only when it has one");
    return std::move(*value_);
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Requires !has_value().
  ParseError error() const noexcept {
    QIRO_CHECK(!value_, "a Result's error is read only when it has no value");
    return error_;
  }

 private:
  std::optional<T> value_;
  ParseError error_ = ParseError::RelativeUrlWithoutBase;
};

}  // namespace url
