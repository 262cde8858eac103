#pragma once

// A parser for absolute URLs after the WHATWG URL Standard.
//
// Only the case without a base URL is supported: input without a scheme fails with
// ParseError::RelativeUrlWithoutBase. Everything here is re-entrant and thread-safe.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "url/host.h"
#include "url/origin.h"
#include "url/parse_error.h"

namespace url {

namespace detail {
enum class SchemeKind : unsigned char;
class UrlBuilder;
}  // namespace detail

// A URL record. It keeps its serialization (href) plus the offsets of the components in it, so
// copying costs one string copy and every component is a view into href(). The views live as
// long as the Url: `url::parse(text)->hostname()` dangles after the full expression.
class Url {
 public:
  // The URL record's components.
  std::string_view scheme() const noexcept { return std::string_view(href_).substr(0, scheme_end_); }
  std::string_view username() const noexcept;
  std::string_view password() const noexcept;
  // Empty when the URL's host is null.
  std::optional<Host> host() const;
  // Null when the URL's host is null.
  std::optional<HostKind> host_kind() const noexcept;
  // Empty when there is no port or it is the scheme's default port.
  std::optional<std::uint16_t> port() const noexcept;
  // The port, or the default port of a special scheme other than "file".
  std::optional<std::uint16_t> port_or_default() const noexcept;
  // The URL path serializer's output ("pathname").
  std::string_view path_serialized() const noexcept;
  bool has_opaque_path() const noexcept { return opaque_path_; }
  // Without the leading "?" / "#"; empty when null.
  std::optional<std::string_view> query() const noexcept;
  std::optional<std::string_view> fragment() const noexcept;
  bool is_special() const noexcept;

  // The URL serializer's output.
  const std::string& href() const noexcept { return href_; }
  Origin origin() const;

  // The views of the URL API (the URL class's getters).
  std::string_view protocol() const noexcept { return std::string_view(href_).substr(0, scheme_end_ + 1); }
  std::string_view host_with_port() const noexcept;  // "host"
  std::string_view hostname() const noexcept;
  std::string_view port_text() const noexcept;  // "port"
  std::string_view search() const noexcept;
  std::string_view hash() const noexcept;

  // URL equivalence: equal serializations.
  friend bool operator==(const Url& a, const Url& b) noexcept { return a.href_ == b.href_; }

 private:
  friend class detail::UrlBuilder;
  static constexpr std::size_t npos = std::string::npos;

  Url() = default;

  std::size_t path_end() const noexcept;

  std::string href_;
  std::size_t scheme_end_ = 0;    // the ":" after the scheme
  std::size_t username_end_ = 0;  // one past the username
  std::size_t host_begin_ = 0;    // the host, after "//" and any credentials
  std::size_t host_end_ = 0;
  std::size_t path_begin_ = 0;
  std::size_t query_begin_ = npos;     // the "?", or npos when the query is null
  std::size_t fragment_begin_ = npos;  // the "#", or npos when the fragment is null
  std::uint16_t port_ = 0;
  bool has_port_ = false;
  bool has_host_ = false;
  bool opaque_path_ = false;
  HostKind host_kind_ = HostKind::Empty;
  detail::SchemeKind scheme_kind_{};
};

using ParseResult = Result<Url>;

// The basic URL parser without a base URL. `input` is UTF-8; ill-formed sequences are read as
// U+FFFD, the way a browser turns them into a scalar value string.
ParseResult parse(std::string_view input);

}  // namespace url
