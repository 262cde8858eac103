/*
 * Turns a scheme into a SchemeKind, from which the URL parser learns whether special rules apply
 * and which port to drop. Origin classifies its stored scheme again to recover a dropped port.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace url::detail {

// The special schemes first, so that `kind <= SchemeKind::File` means "special".
enum class SchemeKind : unsigned char { Http, Https, Ws, Wss, Ftp, File, Blob, Other };

constexpr bool is_special(SchemeKind kind) noexcept { return kind <= SchemeKind::File; }

// `scheme` is already ASCII-lowercased.
constexpr SchemeKind classify_scheme(std::string_view scheme) noexcept {
  // The length leaves at most three literals to compare. Matching is case-sensitive, so "HTTP"
  // would give Other.
  switch (scheme.size()) {
    case 2:
      if (scheme == "ws") return SchemeKind::Ws;
      break;
    case 3:
      if (scheme == "wss") return SchemeKind::Wss;
      if (scheme == "ftp") return SchemeKind::Ftp;
      break;
    case 4:
      if (scheme == "http") return SchemeKind::Http;
      if (scheme == "file") return SchemeKind::File;
      if (scheme == "blob") return SchemeKind::Blob;
      break;
    case 5:
      if (scheme == "https") return SchemeKind::Https;
      break;
    default:
      break;
  }
  return SchemeKind::Other;
}

// The URL Standard's "default port".
constexpr std::optional<std::uint16_t> default_port(SchemeKind kind) noexcept {
  switch (kind) {
    case SchemeKind::Http:
    case SchemeKind::Ws:
      return 80;
    case SchemeKind::Https:
    case SchemeKind::Wss:
      return 443;
    case SchemeKind::Ftp:
      return 21;
    // File is special but has no default port, so a port equal to nullopt's absence never arises
    // and any given one is kept.
    default:
      return std::nullopt;
  }
}

}  // namespace url::detail
