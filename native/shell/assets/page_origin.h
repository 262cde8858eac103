#pragma once

#include <string_view>

namespace shell {

// The origin the shell serves its packaged pages under: scheme "qiro", host "localhost".
// Navigation policies compare against these values.
inline constexpr std::string_view kPageScheme = "qiro";
inline constexpr std::string_view kPageHost = "localhost";
inline constexpr std::string_view kPageOrigin = "qiro://localhost/";
// The host name the packaged pages would have over http(s). The shell serves nothing there,
// and GLib resolves every *.localhost name to loopback: a navigation policy refuses it rather
// than let it reach whatever listens on this machine.
inline constexpr std::string_view kPageHttpHost = "qiro.localhost";

// Whether `address`, as a browser serialises it (scheme in lower case), is under the
// packaged-page scheme.
constexpr bool has_page_scheme(std::string_view address) {
  return address.size() > kPageScheme.size() && address.starts_with(kPageScheme) && address[kPageScheme.size()] == ':';
}

}  // namespace shell
