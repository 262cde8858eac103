/*
 * Builds a tuple origin as one string and serves scheme and host as slices of it, found through
 * two stored sizes. An empty string marks an opaque origin.
 */
#include "url/origin.h"

#include <charconv>

#include "url/internal/scheme.h"

namespace url {

Origin Origin::tuple(std::string_view scheme, std::string_view serialized_host, std::optional<std::uint16_t> port) {
  // Serialization of an origin (HTML): scheme "://" host [":" port].
  Origin origin;
  // 3 covers "://" and 6 covers ":" plus five port digits, so the appends fit without
  // reallocating.
  origin.serialization_.reserve(scheme.size() + 3 + serialized_host.size() + 6);
  origin.serialization_.append(scheme).append("://").append(serialized_host);
  if (port) {
    char text[5];
    const char* end = std::to_chars(text, text + sizeof text, *port).ptr;
    origin.serialization_.push_back(':');
    origin.serialization_.append(text, static_cast<std::size_t>(end - text));
  }
  origin.scheme_size_ = scheme.size();
  origin.host_size_ = serialized_host.size();
  origin.port_ = port;
  return origin;
}

std::string_view Origin::scheme() const& noexcept { return std::string_view(serialization_).substr(0, scheme_size_); }

std::string_view Origin::host() const& noexcept {
  // On the empty string, substr(3) would throw inside a noexcept function and terminate.
  if (is_opaque()) return {};
  return std::string_view(serialization_).substr(scheme_size_ + 3, host_size_);
}

std::optional<std::uint16_t> Origin::port_or_default() const noexcept {
  if (is_opaque()) return std::nullopt;
  if (port_) return port_;
  const std::string_view scheme_name = scheme();
  return detail::default_port(detail::classify_scheme(scheme_name));
}

std::string_view Origin::serialization() const& noexcept {
  if (is_opaque()) return "null";
  return serialization_;
}

}  // namespace url
