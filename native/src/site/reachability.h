#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "url/url.h"

namespace qiro::site {

inline constexpr std::chrono::milliseconds kConnectLimit{3000};

// Whether a TCP connection to the site's host and port can be opened now. Blocks for up to the
// resolver's time plus three seconds per address, so it never runs on the main thread. Sends
// nothing, keeps nothing, reports nothing but its answer.
bool is_reachable();

// The same probe against any address.
bool is_reachable(const url::Url& site);

// The port a probe of `site` uses: its own, or its special scheme's default; none for any
// other scheme without a port.
std::optional<std::uint16_t> probe_port(const url::Url& site);

struct SocketAddress {
  sockaddr_storage storage{};
  socklen_t length = 0;
};

// The addresses to try, in the order to try them: a literal host as it is, a domain from the
// system resolver (stream sockets, any family). Empty when there is nothing to try.
std::vector<SocketAddress> probe_addresses(const url::Url& site, std::uint16_t port);

// Tries each address in turn, each with its own time limit; true at the first connection,
// which is closed at once without a byte sent.
bool first_connects(std::span<const SocketAddress> addresses, std::chrono::milliseconds limit = kConnectLimit);

}  // namespace qiro::site
