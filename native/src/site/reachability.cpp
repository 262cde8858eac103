#include "src/site/reachability.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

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
    in6->sin6_addr.s6_addr[2 * i] = static_cast<std::uint8_t>(pieces[i] >> 8);
    in6->sin6_addr.s6_addr[2 * i + 1] = static_cast<std::uint8_t>(pieces[i] & 0xff);
  }
  out.length = sizeof(sockaddr_in6);
  return out;
}

bool connects(const SocketAddress& address, std::chrono::milliseconds limit) {
  const int fd = socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return false;
  bool connected = false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0) {
    connected = true;
  } else if (errno == EINPROGRESS) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd waiting{fd, POLLOUT, 0};
    int ready;
    do {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      ready = poll(&waiting, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    } while (ready < 0 && errno == EINTR);
    if (ready == 1) {
      int error = 0;
      socklen_t length = sizeof error;
      connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
  }
  close(fd);
  return connected;
}

}  // namespace

std::vector<SocketAddress> system_lookup(const std::string& name, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(name.c_str(), service.c_str(), &hints, &found) != 0) return {};
  std::vector<SocketAddress> addresses;
  for (const addrinfo* a = found; a; a = a->ai_next) {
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
  // The resolver cannot be interrupted (getaddrinfo waits out every name server's time-outs,
  // ten seconds and more on a network that drops packets), so the probe stops waiting for it
  // instead. Whatever outlives the wait is the lookup thread's alone.
  struct Pending {
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<std::vector<SocketAddress>> addresses;
  };
  auto pending = std::make_shared<Pending>();
  try {
    std::thread([pending, name, port, lookup] {
      std::vector<SocketAddress> addresses;
      try {
        addresses = lookup(name, port);
      } catch (...) {
        // A lookup that fails to finish found nothing.
      }
      std::lock_guard lock(pending->mutex);
      pending->addresses = std::move(addresses);
      pending->answered.notify_one();
    }).detach();
  } catch (const std::system_error&) {
    return {};  // no thread to look up on: nothing to try
  }
  std::unique_lock lock(pending->mutex);
  if (!pending->answered.wait_for(lock, limit, [&] { return pending->addresses.has_value(); })) return {};
  return std::move(*pending->addresses);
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

bool first_connects(std::span<const SocketAddress> addresses, std::chrono::milliseconds limit) {
  for (const auto& address : addresses)
    if (connects(address, limit)) return true;
  return false;
}

bool is_reachable(const url::Url& site) {
  const auto port = probe_port(site);
  if (!port || !site.host()) return false;
  return first_connects(probe_addresses(site, *port));
}

bool is_reachable() { return is_reachable(*SITE_URL); }

}  // namespace qiro::site
