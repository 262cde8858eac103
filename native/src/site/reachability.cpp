/*
 * Decides whether the site can be reached by walking the resolver's ways until one works. A direct
 * way turns the host into socket addresses, from a literal or a bounded system lookup, and tries a
 * non-blocking connect to each in order. The same lookup and connection helpers serve the proxy
 * probe, which takes over the open socket. Failures are not told apart: they become an empty list,
 * an empty socket or false.
 */
#include "src/site/reachability.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "src/site/proxy_probe.h"
#include "src/site/site_url.h"

namespace qiro::site {
namespace {

SocketAddress ipv4_address(std::uint32_t address, std::uint16_t port) {
  SocketAddress out;
  auto* in = reinterpret_cast<sockaddr_in*>(&out.storage);
  in->sin_family = AF_INET;
  in->sin_port = htons(port);
  in->sin_addr.s_addr = htonl(address);
  out.length = sizeof(sockaddr_in);
  return out;
}

SocketAddress ipv6_address(const url::Ipv6Pieces& pieces, std::uint16_t port) {
  SocketAddress out;
  auto* in6 = reinterpret_cast<sockaddr_in6*>(&out.storage);
  in6->sin6_family = AF_INET6;
  in6->sin6_port = htons(port);
  in6->sin6_flowinfo = 0;
  in6->sin6_scope_id = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Each 16-bit piece fills two bytes, high byte first: 0x2001 becomes 0x20, 0x01.
    in6->sin6_addr.s6_addr[2 * i] = static_cast<std::uint8_t>(pieces[i] >> 8);
    in6->sin6_addr.s6_addr[2 * i + 1] = static_cast<std::uint8_t>(pieces[i] & 0xff);
  }
  out.length = sizeof(sockaddr_in6);
  return out;
}

OpenSocket connection(const SocketAddress& address, std::chrono::milliseconds limit) {
  OpenSocket made(socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
  if (!made) return {};
  if (connect(made.fd(), reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0) return made;
  // A non-blocking connect normally reports EINPROGRESS and finishes later; other errors are final
  // for this address.
  if (errno != EINPROGRESS) return {};
  // Fixed before the loop, so that a signal interrupting poll doesn't start the limit anew.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pollfd waiting{made.fd(), POLLOUT, 0};
  int ready;
  do {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    ready = poll(&waiting, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
  } while (ready < 0 && errno == EINTR);
  if (ready != 1) return {};
  // A socket becomes writable when its connect fails too, so only SO_ERROR tells success from a
  // refusal.
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(made.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return {};
  return made;
}

}  // namespace

OpenSocket::~OpenSocket() {
  if (fd_ >= 0) close(fd_);
}

std::vector<SocketAddress> system_lookup(const std::string& name, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo may list the same address once for each type, and each
  // would be tried.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(name.c_str(), service.c_str(), &hints, &found) != 0) return {};
  std::vector<SocketAddress> addresses;
  for (const addrinfo* a = found; a; a = a->ai_next) {
    // Keeps the copy below within storage. The addresses are copied, so the list can be freed
    // before returning.
    if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    SocketAddress address;
    std::memcpy(&address.storage, a->ai_addr, a->ai_addrlen);
    address.length = a->ai_addrlen;
    addresses.push_back(address);
  }
  freeaddrinfo(found);
  return addresses;
}

std::vector<SocketAddress> lookup_within(const std::string& name, std::uint16_t port, std::chrono::milliseconds limit,
                                         const Lookup& lookup) {
  // Everything is captured by value because an overrunning lookup goes on after the caller's
  // strings are gone.
  return answer_within<std::vector<SocketAddress>>(limit, [name, port, lookup] { return lookup(name, port); }, {});
}

std::optional<std::uint16_t> probe_port(const url::Url& site) { return site.port_or_default(); }

std::vector<SocketAddress> probe_addresses(const url::Url& site, std::uint16_t port) {
  const auto host = site.host();
  if (!host) return {};
  switch (host->kind()) {
    case url::HostKind::Ipv4:
      return {ipv4_address(host->ipv4_address(), port)};
    case url::HostKind::Ipv6:
      return {ipv6_address(host->ipv6_pieces(), port)};
    case url::HostKind::Domain:
    case url::HostKind::Opaque:
      return lookup_within(std::string(host->name()), port, kLookupLimit);
    case url::HostKind::Empty:
      return {};
  }
  return {};
}

// The limits add up: three silent addresses at the default 3 s take about 9 s.
OpenSocket first_connection(std::span<const SocketAddress> addresses, std::chrono::milliseconds limit) {
  for (const auto& address : addresses)
    if (auto open = connection(address, limit)) return open;
  return {};
}

bool first_connects(std::span<const SocketAddress> addresses, std::chrono::milliseconds limit) {
  return static_cast<bool>(first_connection(addresses, limit));
}

bool reachable_directly(const url::Url& site) {
  const auto port = probe_port(site);
  if (!port || !site.host()) return false;
  return first_connects(probe_addresses(site, *port));
}

// An empty list of ways, as after a failed or late resolver lookup, gives false without a direct
// attempt.
bool is_reachable(const url::Url& site, GProxyResolver* resolver) {
  // The ways are tried in the resolver's order, as the web view's connections try them.
  for (const auto& way : proxies_for(site, resolver))
    if (reachable_through(site, way)) return true;
  return false;
}

bool is_reachable(std::optional<std::string_view> configured_proxy) {
  // The temporary resolver reference lives until the whole expression ends, so the raw pointer
  // stays valid during the probe.
  return is_reachable(*SITE_URL, web_view_proxy_resolver(configured_proxy).get());
}

}  // namespace qiro::site
