#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "url/url.h"

namespace qiro::site {

inline constexpr std::chrono::milliseconds kConnectLimit{3000};
inline constexpr std::chrono::milliseconds kLookupLimit{3000};

// Whether a TCP connection to the site's host and port can be opened now. Blocks for up to
// three seconds for the name lookup plus three seconds per address, so it never runs on the
// main thread. Sends nothing, keeps nothing, reports nothing but its answer.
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
// system resolver (stream sockets, any family) if it answers within kLookupLimit. Empty when
// there is nothing to try.
std::vector<SocketAddress> probe_addresses(const url::Url& site, std::uint16_t port);

using Lookup = std::function<std::vector<SocketAddress>(const std::string& name, std::uint16_t port)>;

// The system resolver's addresses for `name` (stream sockets, any family), in its order; empty
// when it fails. Takes as long as the resolver does, which has no bound of its own.
std::vector<SocketAddress> system_lookup(const std::string& name, std::uint16_t port);

// `lookup`'s answer if it comes within `limit`, else none. A lookup that overruns goes on to
// its end on a thread of its own, and its answer is dropped.
std::vector<SocketAddress> lookup_within(const std::string& name, std::uint16_t port, std::chrono::milliseconds limit,
                                         const Lookup& lookup = system_lookup);

// Tries each address in turn, each with its own time limit; true at the first connection,
// which is closed at once without a byte sent.
bool first_connects(std::span<const SocketAddress> addresses, std::chrono::milliseconds limit = kConnectLimit);

}  // namespace qiro::site
