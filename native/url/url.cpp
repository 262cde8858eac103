/*
 * Reads components back out of a parsed URL by slicing its one serialized string at stored
 * offsets, so the text getters allocate nothing. Absence shows in flags for host and port, and in
 * npos offsets for query and fragment. The offsets must stay in step with the string: substr
 * throws when its start lies past the end, which inside these noexcept getters would terminate the
 * program. The origin is computed from the same slices, with a nested parse for blob URLs.
 */
#include "url/url.h"

#include "url/internal/host_parser.h"
#include "url/internal/scheme.h"

namespace url {

std::string_view name(ParseError error) noexcept {
  switch (error) {
    case ParseError::RelativeUrlWithoutBase:
      return "RelativeUrlWithoutBase";
    case ParseError::EmptyHost:
      return "EmptyHost";
    case ParseError::InvalidPort:
      return "InvalidPort";
    case ParseError::InvalidDomainCharacter:
      return "InvalidDomainCharacter";
    case ParseError::InvalidIpv4Address:
      return "InvalidIpv4Address";
    case ParseError::InvalidIpv6Address:
      return "InvalidIpv6Address";
    case ParseError::IdnaError:
      return "IdnaError";
  }
  // Reached only by a value outside the listed enumerators, since every case returns.
  return "UnknownParseError";
}

std::string_view Url::username() const noexcept {
  if (!has_host_) return {};
  const std::size_t begin = scheme_end_ + 3;  // past "://"
  return std::string_view(href_).substr(begin, username_end_ - begin);
}

std::string_view Url::password() const noexcept {
  if (!has_host_ || username_end_ == host_begin_ || href_[username_end_] != ':') return {};
  // Between the ":" and the "@" before the host.
  return std::string_view(href_).substr(username_end_ + 1, host_begin_ - 1 - (username_end_ + 1));
}

std::optional<Host> Url::host() const {
  if (!has_host_) return std::nullopt;
  return detail::host_from_serialization(host_kind_, hostname());
}

std::optional<HostKind> Url::host_kind() const noexcept {
  if (!has_host_) return std::nullopt;
  return host_kind_;
}

std::optional<std::uint16_t> Url::port() const noexcept {
  if (!has_port_) return std::nullopt;
  return port_;
}

std::optional<std::uint16_t> Url::port_or_default() const noexcept {
  if (has_port_) return port_;
  return detail::default_port(scheme_kind_);
}

// The query is tested first because it precedes the fragment: in "?q#f" the path must stop at the
// "?".
std::size_t Url::path_end() const noexcept {
  if (query_begin_ != npos) return query_begin_;
  if (fragment_begin_ != npos) return fragment_begin_;
  return href_.size();
}

std::string_view Url::path_serialized() const noexcept {
  return std::string_view(href_).substr(path_begin_, path_end() - path_begin_);
}

std::optional<std::string_view> Url::query() const noexcept {
  if (query_begin_ == npos) return std::nullopt;
  const std::size_t end = fragment_begin_ != npos ? fragment_begin_ : href_.size();
  return std::string_view(href_).substr(query_begin_ + 1, end - query_begin_ - 1);
}

std::optional<std::string_view> Url::fragment() const noexcept {
  if (fragment_begin_ == npos) return std::nullopt;
  return std::string_view(href_).substr(fragment_begin_ + 1);
}

bool Url::is_special() const noexcept { return detail::is_special(scheme_kind_); }

// The URL Standard's URL origin (URL Standard, #concept-url-origin).
Origin Url::origin() const {
  switch (scheme_kind_) {
    case detail::SchemeKind::Http:
    case detail::SchemeKind::Https:
    case detail::SchemeKind::Ws:
    case detail::SchemeKind::Wss:
    case detail::SchemeKind::Ftp:
      return Origin::tuple(scheme(), hostname(), port());
    case detail::SchemeKind::Blob: {
      // There is no blob URL store here, so no blob URL entry: the origin comes from the URL
      // that the path spells.
      const ParseResult path_url = parse(path_serialized());
      // A path that does not parse as an absolute URL gives an opaque origin.
      if (!path_url) return Origin();
      const detail::SchemeKind kind = path_url->scheme_kind_;
      // "file" is allowed too, but a file URL's origin is opaque here.
      if (kind == detail::SchemeKind::Http || kind == detail::SchemeKind::Https) {
        // This recursion goes one level deep, as an http or https URL takes the tuple case. A blob
        // URL nested in a blob URL ends up opaque instead.
        return path_url->origin();
      }
      return Origin();
    }
    case detail::SchemeKind::File:
      // Left to the implementation by the URL Standard: "when in doubt, return a new opaque
      // origin".
    case detail::SchemeKind::Other:
      break;
  }
  return Origin();
}

// The getters of the URL API (URL Standard, #urlutils-members).

std::string_view Url::host_with_port() const noexcept {
  if (!has_host_) return {};
  return std::string_view(href_).substr(host_begin_, path_begin_ - host_begin_);
}

// There is no has_host_ test here, so the two offsets alone decide the result; equal offsets, such
// as their initial zeros, give an empty view.
std::string_view Url::hostname() const noexcept {
  return std::string_view(href_).substr(host_begin_, host_end_ - host_begin_);
}

std::string_view Url::port_text() const noexcept {
  if (!has_port_) return {};
  return std::string_view(href_).substr(host_end_ + 1, path_begin_ - host_end_ - 1);
}

// A null query and a bare "?" both give an empty view; query() tells them apart. Otherwise the
// added 1 covers the leading "?".
std::string_view Url::search() const noexcept {
  const std::optional<std::string_view> value = query();
  if (!value || value->empty()) return {};
  return std::string_view(href_).substr(query_begin_, value->size() + 1);
}

std::string_view Url::hash() const noexcept {
  const std::optional<std::string_view> value = fragment();
  if (!value || value->empty()) return {};
  return std::string_view(href_).substr(fragment_begin_);
}

}  // namespace url
