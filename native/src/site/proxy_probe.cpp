/*
 * Finds the ways a resolver names to the site and tests one of them by doing what a browser
 * connection would do first. reachable_through sends a direct way to the plain TCP test; for a
 * proxy it parses the URI, looks up the proxy's host and connects, then either exchanges one HTTP
 * request or lets GIO make the handshake. Resolver lookups and handshakes can block past their
 * limits, so they run through answer_within and own all they use. Failures of any step end as
 * false or an empty result.
 */
#include "src/site/proxy_probe.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>

#include "src/site/reachability.h"

namespace qiro::site {
namespace {

using Clock = std::chrono::steady_clock;

// The address the web view asks the resolver about and requests through a proxy: the site's,
// without a fragment, which never leaves a browser.
std::string request_address(const url::Url& site) {
  const std::string& href = site.href();
  return href.substr(0, href.find('#'));
}

// Needs a host and a port, which reachable_through checks first. The port is written even when it
// is the scheme's default, as in example.org:443, because CONNECT requires one.
std::string authority(const url::Url& site) {
  return url::serialize_host(*site.host()) + ":" + std::to_string(*probe_port(site));
}

int millis_left(Clock::time_point deadline) {
  // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning on zero. A passed deadline
  // gives 0, a single look without waiting; a negative number would make poll wait for ever.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Waits for `events` on the socket until `deadline`; false when it passed first.
bool ready(int fd, short events, Clock::time_point deadline) {
  pollfd waiting{fd, events, 0};
  int found;
  do {
    found = poll(&waiting, 1, millis_left(deadline));
  } while (found < 0 && errno == EINTR);
  // An error or hang-up on the socket also counts as ready; the send or recv that follows reports
  // it.
  return found == 1;
}

// Sends `request` and reads the answer's first line, all within kAnswerLimit; empty when the
// proxy closed, fell silent or sent something longer than any status line.
std::string status_line_after(const OpenSocket& connection, const std::string& request) {
  // One deadline covers sending and reading, so a proxy that trickles single bytes can't renew its
  // time.
  const auto deadline = Clock::now() + kAnswerLimit;
  std::size_t sent = 0;
  while (sent < request.size()) {
    if (!ready(connection.fd(), POLLOUT, deadline)) return {};
    // MSG_NOSIGNAL turns a write to a closed connection into an error here instead of a SIGPIPE,
    // which would end the process by default.
    const ssize_t n = send(connection.fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) return {};
    sent += static_cast<std::size_t>(n);
  }
  std::string answer;
  constexpr std::size_t kLongestLine = 1024;
  // The whole text is searched after each read, so a line end split between two reads is still
  // found. The size is checked before reading, so the text can reach 1024 + 512 = 1536 bytes
  // before it is given up.
  while (answer.find("\r\n") == std::string::npos) {
    if (answer.size() > kLongestLine || !ready(connection.fd(), POLLIN, deadline)) return {};
    char buffer[512];
    const ssize_t n = recv(connection.fd(), buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) return {};
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  return answer.substr(0, answer.find("\r\n"));
}

// The parts of a proxy URI, with user and password percent-decoded by GUri. A URI that names no
// port leaves -1 in port, which reachable_through refuses.
struct ProxyUri {
  std::string scheme;
  std::string host;
  int port = 0;
  std::optional<std::string> user;
  std::optional<std::string> password;
};

std::optional<ProxyUri> parse_proxy(const std::string& text) {
  // The flag makes GUri split "user:password" into its two parts; without it they would arrive
  // together as the user.
  g_autoptr(GUri) uri = g_uri_parse(text.c_str(), G_URI_FLAGS_HAS_PASSWORD, nullptr);
  if (!uri || !g_uri_get_host(uri) || !*g_uri_get_host(uri)) return std::nullopt;
  ProxyUri proxy{g_uri_get_scheme(uri), g_uri_get_host(uri), g_uri_get_port(uri), std::nullopt, std::nullopt};
  if (const char* user = g_uri_get_user(uri)) proxy.user = user;
  if (const char* password = g_uri_get_password(uri)) proxy.password = password;
  return proxy;
}

std::vector<std::string> gio_protocols(const std::string& scheme) {
  // GIO's own reading of "socks": whichever of the three the proxy speaks.
  if (scheme == "socks") return {"socks5", "socks4a", "socks4"};
  return {scheme};
}

bool gio_knows(const std::string& protocol) {
  return shell::GRef<GProxy>::adopt(g_proxy_get_default_for_protocol(protocol.c_str())).get() != nullptr;
}

// GIO's handshake for a tunnel to the site, on a connection to the proxy. Every read and write
// has kAnswerLimit, and the whole has it too: a proxy that dribbles its answer is given up on,
// and its connection is closed when the handshake's last read times out.
bool gio_tunnel(OpenSocket connection, const std::string& protocol, const url::Url& site, const ProxyUri& proxy) {
  const auto host = site.host();
  std::string destination = url::serialize_host(*host);
  // GIO takes the bare address, so the brackets go: "[::1]" has 5 characters and substr(1, 3)
  // leaves "::1".
  if (host->kind() == url::HostKind::Ipv6) destination = destination.substr(1, destination.size() - 2);
  const auto port = *probe_port(site);
  // Shared because std::function needs a copyable callable and OpenSocket can only be moved. It
  // also keeps the descriptor open for a handshake that outlives this call.
  auto held = std::make_shared<OpenSocket>(std::move(connection));
  return answer_within<bool>(
      kAnswerLimit,
      [held, protocol, destination, port, proxy] {
        GError* error = nullptr;
        auto socket = shell::GRef<GSocket>::adopt(g_socket_new_from_fd(held->fd(), &error));
        if (!socket) {
          g_clear_error(&error);
          return false;
        }
        // On failure above, the descriptor still belongs to held, which closes it. Without this
        // release after success, it would be closed twice.
        held->release();  // the GSocket closes it now
        // GSocket counts in whole seconds: 3000 ms becomes 3. A limit under one second would
        // become 0, which means no timeout.
        g_socket_set_timeout(socket.get(), static_cast<guint>(kAnswerLimit.count() / 1000));
        auto stream =
            shell::GRef<GSocketConnection>::adopt(g_socket_connection_factory_create_connection(socket.get()));
        auto remote = shell::GRef<GSocketAddress>::adopt(g_socket_get_remote_address(socket.get(), &error));
        if (!remote || !G_IS_INET_SOCKET_ADDRESS(remote.get())) {
          g_clear_error(&error);
          return false;
        }
        // The proxy's own address is taken from the live socket, while destination and port name
        // the site at the tunnel's far end.
        auto address = shell::GRef<GSocketAddress>::adopt(g_proxy_address_new(
            g_inet_socket_address_get_address(G_INET_SOCKET_ADDRESS(remote.get())), static_cast<guint16>(proxy.port),
            protocol.c_str(), destination.c_str(), port, proxy.user ? proxy.user->c_str() : nullptr,
            proxy.password ? proxy.password->c_str() : nullptr));
        auto gio_proxy = shell::GRef<GProxy>::adopt(g_proxy_get_default_for_protocol(protocol.c_str()));
        if (!gio_proxy) return false;
        auto tunnel = shell::GRef<GIOStream>::adopt(g_proxy_connect(gio_proxy.get(), G_IO_STREAM(stream.get()),
                                                                    G_PROXY_ADDRESS(address.get()), nullptr, &error));
        g_clear_error(&error);
        return static_cast<bool>(tunnel);
      },
      false);
}

bool http_proxy_answers(OpenSocket connection, const url::Url& site, const ProxyUri& proxy) {
  std::string credentials;
  // A user without a password still sends credentials: "ann" becomes "ann:".
  if (proxy.user) credentials = *proxy.user + ":" + proxy.password.value_or("");
  const ProxyAsk ask = proxy_ask_for(site);
  const auto status = proxy_status(status_line_after(connection, proxy_request(site, ask, credentials)));
  return status && answer_reaches_site(ask, *status);
}

}  // namespace

shell::GRef<GProxyResolver> web_view_proxy_resolver(std::optional<std::string_view> configured) {
  // GIO keeps ownership of its default resolver, so a reference is added here; the new resolver
  // below comes with its own, which is adopted.
  if (!configured) return shell::GRef<GProxyResolver>::retain(g_proxy_resolver_get_default());
  const std::string proxy(*configured);
  return shell::GRef<GProxyResolver>::adopt(g_simple_proxy_resolver_new(proxy.c_str(), nullptr));
}

std::vector<std::string> proxies_for(const url::Url& site, GProxyResolver* resolver) {
  // A resolver may fetch a proxy auto-configuration script, with no bound of its own.
  return answer_within<std::vector<std::string>>(
      kLookupLimit,
      [resolver = shell::GRef<GProxyResolver>::retain(resolver), address = request_address(site)] {
        g_auto(GStrv) found = g_proxy_resolver_lookup(resolver.get(), address.c_str(), nullptr, nullptr);
        std::vector<std::string> ways;
        // A failed lookup gives a null array, which yields an empty list just as an array with no
        // entries does.
        for (gchar** way = found; way && *way; ++way) ways.emplace_back(*way);
        return ways;
      },
      {});
}

bool reachable_through(const url::Url& site, const std::string& way) {
  if (way == "direct://") return reachable_directly(site);
  if (!site.host() || !probe_port(site)) return false;
  const auto proxy = parse_proxy(way);
  if (!proxy || proxy->port <= 0 || proxy->port > 65535) return false;
  const bool http = proxy->scheme == "http";
  auto protocols = http ? std::vector<std::string>{} : gio_protocols(proxy->scheme);
  // Protocols GIO can't speak are dropped before the name lookup, so an unsupported scheme fails
  // without touching the network.
  std::erase_if(protocols, [](const std::string& protocol) { return !gio_knows(protocol); });
  if (!http && protocols.empty()) return false;

  const auto addresses = lookup_within(proxy->host, static_cast<std::uint16_t>(proxy->port), kLookupLimit);
  if (http) {
    auto connection = first_connection(addresses);
    return connection && http_proxy_answers(std::move(connection), site, *proxy);
  }
  // Each protocol gets a fresh connection, since a failed handshake has used up the one before:
  // "socks" may open three. When no connection opens, the remaining protocols aren't tried.
  for (const auto& protocol : protocols) {
    auto connection = first_connection(addresses);
    if (!connection) return false;
    if (gio_tunnel(std::move(connection), protocol, site, *proxy)) return true;
  }
  return false;
}

ProxyAsk proxy_ask_for(const url::Url& site) { return site.scheme() == "http" ? ProxyAsk::Head : ProxyAsk::Connect; }

std::string proxy_request(const url::Url& site, ProxyAsk ask, std::string_view credentials) {
  std::string request;
  if (ask == ProxyAsk::Connect) {
    const std::string to = authority(site);
    request = "CONNECT " + to + " HTTP/1.1\r\nHost: " + to + "\r\n";
  } else {
    request = "HEAD " + request_address(site) + " HTTP/1.1\r\nHost: " + std::string(site.host_with_port()) +
              "\r\nConnection: close\r\n";
  }
  if (!credentials.empty()) {
    g_autofree gchar* encoded =
        g_base64_encode(reinterpret_cast<const guchar*>(credentials.data()), credentials.size());
    request += std::string("Proxy-Authorization: Basic ") + encoded + "\r\n";
  }
  // The empty line ends the request's header; without it the proxy would go on waiting for more.
  return request + "\r\n";
}

std::optional<int> proxy_status(std::string_view line) {
  // "HTTP/" digit "." digit SP three digits, then a reason phrase or nothing.
  constexpr std::string_view kName = "HTTP/";
  // "HTTP/1.1 200" is exactly 12 characters, so this check also makes the indexes up to 11 below
  // valid.
  if (line.size() < 12 || line.substr(0, kName.size()) != kName) return std::nullopt;
  const auto digit = [&](std::size_t i) { return line[i] >= '0' && line[i] <= '9'; };
  if (!digit(5) || line[6] != '.' || !digit(7) || line[8] != ' ' || !digit(9) || !digit(10) || !digit(11))
    return std::nullopt;
  // Refuses a longer number such as "HTTP/1.1 2000", whose character 12 is a digit.
  if (line.size() > 12 && line[12] != ' ') return std::nullopt;
  return (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
}

// With Head, a 404 or 500 still counts, since some server answered for the site; with Connect, the
// same codes mean that no tunnel was opened. The lower bound rejects codes such as 099, which
// proxy_status lets through.
bool answer_reaches_site(ProxyAsk ask, int status) {
  if (ask == ProxyAsk::Connect) return status >= 200 && status <= 299;
  return status >= 100 && status != 407 && status != 502 && status != 503 && status != 504;
}

}  // namespace qiro::site
