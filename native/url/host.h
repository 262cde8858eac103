#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "url/parse_error.h"

namespace url {

// The kinds of host of the URL Standard ("host representation").
enum class HostKind : unsigned char { Domain, Ipv4, Ipv6, Opaque, Empty };

using Ipv6Pieces = std::array<std::uint16_t, 8>;

// A host as the host parser returns it. It owns its text, so it outlives the URL it came from.
class Host {
 public:
  static Host domain(std::string ascii_domain);
  static Host opaque(std::string opaque_host);
  static Host ipv4(std::uint32_t address);
  static Host ipv6(const Ipv6Pieces& pieces);
  static Host empty();

  HostKind kind() const noexcept { return kind_; }
  // The domain or opaque host; empty for the other kinds.
  std::string_view name() const noexcept { return name_; }
  // Zero unless kind() is Ipv4.
  std::uint32_t ipv4_address() const noexcept { return ipv4_; }
  // All zero unless kind() is Ipv6.
  const Ipv6Pieces& ipv6_pieces() const noexcept { return ipv6_; }

  friend bool operator==(const Host&, const Host&) = default;

 private:
  Host(HostKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}

  HostKind kind_;
  std::string name_;
  std::uint32_t ipv4_ = 0;
  Ipv6Pieces ipv6_{};
};

// The host serializer: "example.com", "127.0.0.1", "[::1]", "" for the empty host.
std::string serialize_host(const Host& host);

// The host parser, on its own. `is_opaque` is true for hosts of URLs that are not special.
Result<Host> parse_host(std::string_view input, bool is_opaque = false);

}  // namespace url
