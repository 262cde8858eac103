#pragma once

#include <gio/gio.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "url/url.h"

namespace qiro::site {

inline constexpr std::chrono::milliseconds kConnectLimit{3000};
inline constexpr std::chrono::milliseconds kLookupLimit{3000};
// How long a proxy has, once connected, to answer the probe's one request.
inline constexpr std::chrono::milliseconds kAnswerLimit{3000};

// Whether the site's server can be reached now, the way the web view reaches it: straight, or
// through the proxy it uses (`configured_proxy`, the web context's own, when it names one; else
// the desktop's proxy settings and http_proxy, https_proxy and no_proxy, as GIO's default proxy
// resolver reads them). Straight, the test is a TCP connection to the site's host and port;
// through a proxy, the proxy's answer to one request for the site (proxy_probe.h). Blocks for
// up to 3 s for the proxy's choice, then, for each way it names, 3 s for the name lookup, 3 s
// per address and 3 s for a proxy's answer; so it never runs on the main thread. Keeps nothing,
// reports nothing but its answer.
bool is_reachable(std::optional<std::string_view> configured_proxy);

// The same probe of any address, through whatever `resolver` chooses for it.
bool is_reachable(const url::Url& site, GProxyResolver* resolver);

// Whether a TCP connection to `site`'s host and port opens, with no proxy. Sends nothing.
bool reachable_directly(const url::Url& site);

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

// `work`'s answer if it comes within `limit`, else `fallback`. Work that overruns goes on to its
// end on a thread of its own, and its answer is dropped; so does work that throws, which
// answers `fallback`. For what cannot be interrupted: the system resolver waits out every name
// server's time-outs, ten seconds and more on a network that drops packets.
template <typename T>
T answer_within(std::chrono::milliseconds limit, std::function<T()> work, T fallback) {
  struct Pending {
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<T> answer;
  };
  auto pending = std::make_shared<Pending>();
  try {
    std::thread([pending, work = std::move(work), fallback] {
      T answer = fallback;
      try {
        answer = work();
      } catch (...) {
        // Work that fails to finish found nothing.
      }
      std::lock_guard lock(pending->mutex);
      pending->answer = std::move(answer);
      pending->answered.notify_one();
    }).detach();
  } catch (const std::system_error&) {
    return fallback;  // no thread to work on: nothing found
  }
  std::unique_lock lock(pending->mutex);
  if (!pending->answered.wait_for(lock, limit, [&] { return pending->answer.has_value(); })) return fallback;
  return std::move(*pending->answer);
}

// `lookup`'s answer if it comes within `limit`, else none.
std::vector<SocketAddress> lookup_within(const std::string& name, std::uint16_t port, std::chrono::milliseconds limit,
                                         const Lookup& lookup = system_lookup);

// A connected socket, closed with its owner.
class OpenSocket {
 public:
  OpenSocket() = default;
  explicit OpenSocket(int fd) : fd_(fd) {}
  OpenSocket(OpenSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  OpenSocket& operator=(OpenSocket other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~OpenSocket();

  int fd() const { return fd_; }
  // Hands the descriptor over to a new owner, which closes it.
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Tries each address in turn, each with its own time limit: the first connection (a
// non-blocking socket), or none.
OpenSocket first_connection(std::span<const SocketAddress> addresses, std::chrono::milliseconds limit = kConnectLimit);

// The same, true at the first connection, which is closed at once without a byte sent.
bool first_connects(std::span<const SocketAddress> addresses, std::chrono::milliseconds limit = kConnectLimit);

}  // namespace qiro::site
