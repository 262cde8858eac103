// The probe through a proxy, against a fake proxy on loopback. The sites' names do not resolve:
// only the proxy can reach them.

#include "src/site/proxy_probe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "src/site/reachability.h"
#include "support/loopback_listener.h"

namespace {

using test_support::Listener;

url::Url parsed(const std::string& text) {
  auto result = url::parse(text);
  EXPECT_TRUE(result) << text;
  return *result;
}

// Reads from `client` until `done` says it has all it waits for, the peer closes or 10 s pass.
std::string read_until(int client, const std::function<bool(const std::string&)>& done) {
  timeval limit{10, 0};
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::string seen;
  char buffer[512];
  while (!done(seen)) {
    const ssize_t n = recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return seen;
}

void send_all(int client, const std::string& bytes) {
  if (!bytes.empty()) (void)send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

// A proxy on a loopback port that serves its connections one after the other with `serve`,
// which records what it was asked before it answers (the probe may end as soon as it has the
// answer); `held` is ready once the test ends, for a proxy that keeps a connection open
// without answering.
class FakeProxy {
 public:
  using Record = std::function<void(std::string asked)>;
  using Serve = std::function<void(int client, const Record& record, const std::shared_future<void>& held)>;

  explicit FakeProxy(Serve serve) : held_(released_.get_future().share()) {
    thread_ = std::thread([this, serve = std::move(serve)] {
      for (;;) {
        const int client = accept(listener_.fd(), nullptr, nullptr);
        if (client < 0) return;  // the listener was shut down
        serve(
            client,
            [this](std::string asked) {
              std::lock_guard lock(mutex_);
              asked_.push_back(std::move(asked));
            },
            held_);
        close(client);
      }
    });
  }
  ~FakeProxy() {
    released_.set_value();
    shutdown(listener_.fd(), SHUT_RDWR);
    thread_.join();
  }

  std::string uri(const std::string& scheme = "http", const std::string& userinfo = "") const {
    return scheme + "://" + userinfo + "127.0.0.1:" + std::to_string(listener_.port());
  }
  std::vector<std::string> asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  Listener listener_;
  std::promise<void> released_;
  std::shared_future<void> held_;
  mutable std::mutex mutex_;
  std::vector<std::string> asked_;
  std::thread thread_;
};

// An http proxy that answers every request with `answer` and closes.
FakeProxy::Serve answering(std::string answer) {
  return [answer = std::move(answer)](int client, const FakeProxy::Record& record, const std::shared_future<void>&) {
    record(read_until(client, [](const std::string& s) { return s.find("\r\n\r\n") != s.npos; }));
    send_all(client, answer);
  };
}

struct AnswerCase {
  const char* site;
  const char* answer;  // the proxy's whole answer before it closes
  bool reachable;
  const char* request;  // the request line and Host header the proxy must have been sent
};

class ThroughHttpProxy : public testing::TestWithParam<AnswerCase> {};

TEST_P(ThroughHttpProxy, TheProxysAnswerDecides) {
  const AnswerCase& c = GetParam();
  FakeProxy proxy(answering(c.answer));
  EXPECT_EQ(qiro::site::reachable_through(parsed(c.site), proxy.uri()), c.reachable);
  const auto asked = proxy.asked();
  ASSERT_EQ(asked.size(), 1u) << "one request for one probe";
  EXPECT_EQ(asked[0].substr(0, std::string(c.request).size()), c.request);
  EXPECT_EQ(asked[0].find("Proxy-Authorization"), std::string::npos) << "credentials nobody gave";
}

constexpr const char* kConnect = "CONNECT gemlot.test:443 HTTP/1.1\r\nHost: gemlot.test:443\r\n";
constexpr const char* kHead = "HEAD http://gemlot.test/ HTTP/1.1\r\nHost: gemlot.test\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ThroughHttpProxy,
    testing::Values(
        // https: a tunnel, which only a 2xx opens.
        AnswerCase{"https://gemlot.test/", "HTTP/1.1 200 Connection established\r\n\r\n", true, kConnect},
        AnswerCase{"https://gemlot.test:8443/lobby", "HTTP/1.0 200 OK\r\n\r\n", true,
                   "CONNECT gemlot.test:8443 HTTP/1.1\r\nHost: gemlot.test:8443\r\n"},
        AnswerCase{"wss://[::1]/", "HTTP/1.1 200 OK\r\n\r\n", true,
                   "CONNECT [::1]:443 HTTP/1.1\r\nHost: [::1]:443\r\n"},
        AnswerCase{"https://gemlot.test/", "HTTP/1.1 403 Forbidden\r\n\r\n", false, kConnect},
        AnswerCase{"https://gemlot.test/",
                   "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"\r\n\r\n", false,
                   kConnect},
        AnswerCase{"https://gemlot.test/", "HTTP/1.1 502 Bad Gateway\r\n\r\n", false, kConnect},
        AnswerCase{"https://gemlot.test/", "SSH-2.0-OpenSSH_9.2p1\r\n", false, kConnect},
        AnswerCase{"https://gemlot.test/", "", false, kConnect},
        // http: the page's own request, which any answer of the site's server passes.
        AnswerCase{"http://gemlot.test/", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true, kHead},
        AnswerCase{"http://gemlot.test:8080/games?table=1#top", "HTTP/1.1 404 Not Found\r\n\r\n", true,
                   "HEAD http://gemlot.test:8080/games?table=1 HTTP/1.1\r\nHost: gemlot.test:8080\r\n"},
        AnswerCase{"http://gemlot.test/", "HTTP/1.1 500 Internal Server Error\r\n\r\n", true, kHead},
        AnswerCase{"http://gemlot.test/", "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n", false, kHead},
        AnswerCase{"http://gemlot.test/", "HTTP/1.1 502 Bad Gateway\r\n\r\n", false, kHead},
        AnswerCase{"http://gemlot.test/", "HTTP/1.1 503 Service Unavailable\r\n\r\n", false, kHead},
        AnswerCase{"http://gemlot.test/", "HTTP/1.0 504 Gateway Timeout\r\n\r\n", false, kHead},
        AnswerCase{"http://gemlot.test/", "HTTP/1.1 20 OK\r\n\r\n", false, kHead}));

TEST(ThroughProxy, CredentialsOfTheProxysAddressAreSentAsBasic) {
  FakeProxy proxy(answering("HTTP/1.1 200 Connection established\r\n\r\n"));
  // "gem user:p:ss", percent-encoded in the address.
  EXPECT_TRUE(qiro::site::reachable_through(parsed("https://gemlot.test/"), proxy.uri("http", "gem%20user:p%3Ass@")));
  ASSERT_EQ(proxy.asked().size(), 1u);
  EXPECT_NE(proxy.asked()[0].find("\r\nProxy-Authorization: Basic Z2VtIHVzZXI6cDpzcw==\r\n"), std::string::npos)
      << proxy.asked()[0];
}

TEST(ThroughProxy, ProxyThatNeverAnswersIsGivenUp) {
  FakeProxy proxy([](int client, const FakeProxy::Record& record, const std::shared_future<void>& held) {
    record(read_until(client, [](const std::string& s) { return s.find("\r\n\r\n") != s.npos; }));
    held.wait();
  });
  auto reachable = std::async(
      std::launch::async, [&] { return qiro::site::reachable_through(parsed("https://gemlot.test/"), proxy.uri()); });
  // Far longer than the limit: a wait that has to end by itself, not a measurement.
  ASSERT_EQ(reachable.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "still waiting for the proxy";
  EXPECT_FALSE(reachable.get());
}

// A SOCKS5 proxy that takes no credentials and answers the connection request with `reply`
// (0: granted); it records the host and port it was asked for.
FakeProxy::Serve socks5(unsigned char reply) {
  return [reply](int client, const FakeProxy::Record& record, const std::shared_future<void>&) {
    read_until(client, [](const std::string& s) {  // the greeting, which offers no credentials
      return s.size() >= 2 && s.size() >= std::size_t{2} + static_cast<unsigned char>(s[1]);
    });
    send_all(client, std::string("\x05\x00", 2));
    // version, command, reserved, address type 3 (a name), its length, the name, the port
    const std::string request = read_until(client, [](const std::string& s) {
      return s.size() >= 5 && s.size() >= std::size_t{7} + static_cast<unsigned char>(s[4]);
    });
    if (request.size() < 7 || request[3] != 3) return record("not a request for a name");
    const auto length = static_cast<unsigned char>(request[4]);
    const int port =
        static_cast<unsigned char>(request[5 + length]) * 256 + static_cast<unsigned char>(request[6 + length]);
    record(request.substr(5, length) + ":" + std::to_string(port));
    send_all(client, std::string("\x05", 1) + static_cast<char>(reply) + std::string("\x00\x01\0\0\0\0\0\0", 8));
  };
}

TEST(ThroughProxy, Socks5GrantsOrRefusesTheTunnel) {
  for (const auto& [reply, reachable] : {std::pair{0, true}, std::pair{2, false}, std::pair{5, false}}) {
    FakeProxy proxy(socks5(static_cast<unsigned char>(reply)));
    EXPECT_EQ(qiro::site::reachable_through(parsed("https://gemlot.test/"), proxy.uri("socks5")), reachable)
        << "reply " << reply;
    EXPECT_EQ(proxy.asked(), std::vector<std::string>{"gemlot.test:443"}) << "reply " << reply;
  }
}

// The whole probe with a resolver: where it names the proxy, the proxy decides, even when the
// site itself would answer; where the site is an exception, the site is reached straight.
struct ResolverCase {
  const char* name;
  bool proxy_up;
  bool site_excepted;
  bool reachable;
};

class ThroughResolver : public testing::TestWithParam<ResolverCase> {};

TEST_P(ThroughResolver, TheResolversChoiceIsTheWayTried) {
  const ResolverCase& c = GetParam();
  Listener site;
  std::string down;
  {
    Listener gone;
    down = "http://127.0.0.1:" + std::to_string(gone.port());
  }
  FakeProxy proxy(answering("HTTP/1.1 200 OK\r\n\r\n"));
  const char* excepted[] = {"127.0.0.1", nullptr};
  auto resolver = shell::GRef<GProxyResolver>::adopt(g_simple_proxy_resolver_new(
      c.proxy_up ? proxy.uri().c_str() : down.c_str(), c.site_excepted ? const_cast<gchar**>(excepted) : nullptr));
  EXPECT_EQ(qiro::site::is_reachable(parsed(site.url()), resolver.get()), c.reachable);
  EXPECT_EQ(proxy.asked().size(), c.proxy_up && !c.site_excepted ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThroughResolver,
                         testing::Values(ResolverCase{"ProxyUp", true, false, true},
                                         ResolverCase{"ProxyDown", false, false, false},
                                         ResolverCase{"ExceptedFromTheProxy", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProxyChoice, ConfiguredProxyIsTheOneForEveryAddress) {
  const auto resolver = qiro::site::web_view_proxy_resolver("http://127.0.0.1:3128");
  for (const char* site : {"https://gemlot.ru/", "http://127.0.0.1:47811/", "http://localhost/"})
    EXPECT_EQ(qiro::site::proxies_for(parsed(site), resolver.get()), std::vector<std::string>{"http://127.0.0.1:3128"})
        << site;
}

}  // namespace
