#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace url {

class Url;

// The origin of a URL: a tuple origin (scheme, host, port) or an opaque origin.
//
// An opaque origin equals nothing, not even itself or a copy of itself: each opaque origin the
// URL Standard creates is a new one, and a copy cannot tell them apart.
class Origin {
 public:
  // A new opaque origin.
  Origin() = default;

  bool is_opaque() const noexcept { return serialization_.empty(); }

  // The text getters return views into this Origin, except on a temporary one, where they return
  // copies: `url.origin().serialization()` must not dangle.

  // Empty for an opaque origin.
  std::string_view scheme() const& noexcept;
  std::string scheme() const&& { return std::string(scheme()); }
  // The serialized host ("example.com", "[::1]"); empty for an opaque origin.
  std::string_view host() const& noexcept;
  std::string host() const&& { return std::string(host()); }
  // Empty when the port is the scheme's default port, and for an opaque origin.
  std::optional<std::uint16_t> port() const noexcept { return port_; }
  // The port, or the scheme's default port; empty for an opaque origin.
  std::optional<std::uint16_t> port_or_default() const noexcept;

  // The serialization of an origin: "https://example.com:8443", or "null" when opaque.
  std::string_view serialization() const& noexcept;
  std::string serialization() const&& { return std::string(serialization()); }

  // Same origin: both tuple origins with equal scheme, host and port.
  friend bool operator==(const Origin& a, const Origin& b) noexcept {
    return !a.is_opaque() && !b.is_opaque() && a.serialization_ == b.serialization_;
  }

 private:
  friend class Url;

  // `serialized_host` is the host serializer's output for the URL's host.
  static Origin tuple(std::string_view scheme, std::string_view serialized_host, std::optional<std::uint16_t> port);

  // The serialization of the tuple; it identifies the tuple because hosts are canonical.
  std::string serialization_;
  std::size_t scheme_size_ = 0;
  std::size_t host_size_ = 0;
  std::optional<std::uint16_t> port_;
};

}  // namespace url
