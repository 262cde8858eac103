// The reachability probe against listeners on loopback.

#include "src/site/reachability.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "src/site/site_url.h"
#include "support/loopback_listener.h"

namespace {

using test_support::Listener;
using Clock = std::chrono::steady_clock;

url::Url parsed(const std::string& text) {
  auto result = url::parse(text);
  EXPECT_TRUE(result) << text;
  return *result;
}

double seconds_for(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(Probe, ListeningPortIsReachable) {
  Listener listener;
  EXPECT_TRUE(qiro::site::reachable_directly(parsed(listener.url())));
}

TEST(Probe, ClosedPortIsNot) {
  std::string url;
  {
    Listener gone;
    url = gone.url();
  }
  EXPECT_FALSE(qiro::site::reachable_directly(parsed(url)));
}

TEST(Probe, Ipv6Literal) {
  Listener listener(AF_INET6);
  EXPECT_TRUE(qiro::site::reachable_directly(parsed(listener.url())));
  EXPECT_EQ(qiro::site::probe_addresses(parsed(listener.url()), listener.port()).size(), 1u);
}

TEST(Probe, ExplicitPortIsUsedInsteadOfTheDefault) {
  Listener listener;
  // https on a port that is not 443: the listener answers only if its port is the one tried.
  EXPECT_TRUE(qiro::site::reachable_directly(parsed(listener.url("https"))));
}

TEST(Probe, NameThatCannotResolveIsNotReachableAndTriesNothing) {
  const auto site = parsed("https://no-such-host.invalid/");
  EXPECT_TRUE(qiro::site::probe_addresses(site, 443).empty());
  EXPECT_FALSE(qiro::site::reachable_directly(site));
}

TEST(Probe, ServerThatSwallowsTheHandshakeTimesOutAfterTheLimit) {
  Listener silent(AF_INET, /*backlog_full=*/true);
  bool reachable = true;
  const double elapsed = seconds_for([&] { reachable = qiro::site::reachable_directly(parsed(silent.url())); });
  EXPECT_FALSE(reachable);
  EXPECT_GE(elapsed, 2.9);  // the limit is honoured, not cut short
  EXPECT_LT(elapsed, 10.0);
}

TEST(Probe, SilentFirstAddressThenListeningOne) {
  Listener silent(AF_INET, /*backlog_full=*/true);
  Listener listening;
  const auto silent_site = parsed(silent.url());
  const auto live_site = parsed(listening.url());
  std::vector<qiro::site::SocketAddress> addresses = qiro::site::probe_addresses(silent_site, silent.port());
  const auto live = qiro::site::probe_addresses(live_site, listening.port());
  addresses.insert(addresses.end(), live.begin(), live.end());
  bool reachable = false;
  const double elapsed = seconds_for([&] { reachable = qiro::site::first_connects(addresses); });
  EXPECT_TRUE(reachable);
  EXPECT_GE(elapsed, 2.9);
}

// A name lookup that answers only once the test lets it, as a name server that swallows every
// query does until its time-outs run out. Let go when the test ends, so its thread ends too.
class HeldLookup {
 public:
  HeldLookup() : gate_(opened_.get_future().share()) {}
  ~HeldLookup() { opened_.set_value(); }

  qiro::site::Lookup answering(const std::vector<qiro::site::SocketAddress>& answer) const {
    return [gate = gate_, answer](const std::string&, std::uint16_t) {
      gate.wait();
      return answer;
    };
  }

 private:
  std::promise<void> opened_;
  std::shared_future<void> gate_;
};

TEST(Lookup, AnswerWithinTheLimitIsTheOneUsed) {
  Listener listener;
  auto address = qiro::site::probe_addresses(parsed(listener.url()), listener.port());
  const qiro::site::Lookup at_once = [&](const std::string& name, std::uint16_t port) {
    EXPECT_EQ(name, "gemlot.test");
    EXPECT_EQ(port, listener.port());
    return address;
  };
  const auto found = qiro::site::lookup_within("gemlot.test", listener.port(), qiro::site::kLookupLimit, at_once);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(qiro::site::first_connects(found));
}

TEST(Lookup, LookupThatNeverAnswersIsGivenUpAtTheLimit) {
  Listener listener;
  HeldLookup held;
  const auto lookup = held.answering(qiro::site::probe_addresses(parsed(listener.url()), listener.port()));
  auto found = std::async(std::launch::async, [&] {
    return qiro::site::lookup_within("gemlot.test", 443, std::chrono::milliseconds(200), lookup);
  });
  // Far longer than the limit: a wait that has to end by itself, not a measurement.
  ASSERT_EQ(found.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "still waiting for the lookup";
  EXPECT_TRUE(found.get().empty()) << "an answer that never came was used";
}

TEST(Probe, ServerThatAcceptsAndHangsUpCountsAsReachable) {
  // A server that would fail TLS or HTTP: the handshake alone is the test.
  Listener listener;
  std::thread server([&] {
    const int client = accept(listener.fd(), nullptr, nullptr);
    if (client >= 0) close(client);
  });
  EXPECT_TRUE(qiro::site::reachable_directly(parsed(listener.url("https"))));
  server.join();
}

struct PortCase {
  const char* url;
  std::optional<std::uint16_t> port;
};

class ProbePort : public testing::TestWithParam<PortCase> {};

TEST_P(ProbePort, DefaultsByScheme) { EXPECT_EQ(qiro::site::probe_port(parsed(GetParam().url)), GetParam().port); }

INSTANTIATE_TEST_SUITE_P(Cases, ProbePort,
                         testing::Values(PortCase{"https://gemlot.ru", 443}, PortCase{"http://gemlot.ru", 80},
                                         PortCase{"wss://gemlot.ru", 443}, PortCase{"ws://gemlot.ru", 80},
                                         PortCase{"ftp://gemlot.ru", 21}, PortCase{"https://gemlot.ru:8443", 8443},
                                         PortCase{"http://gemlot.ru:443", 443},
                                         PortCase{"gopher://gemlot.ru", std::nullopt},
                                         PortCase{"gopher://gemlot.ru:70", 70}));

TEST(SiteUrl, AddressWithoutSchemeIsAFatalStop) {
  EXPECT_EXIT(qiro::site::parse_site_url_or_stop("gemlot.ru"), testing::ExitedWithCode(101),
              testing::Eq(std::string("QIRO_SITE_URL — некорректный адрес: RelativeUrlWithoutBase\n")));
  EXPECT_EXIT(qiro::site::parse_site_url_or_stop("https://gemlot.ru:99999/"), testing::ExitedWithCode(101),
              testing::Eq(std::string("QIRO_SITE_URL — некорректный адрес: InvalidPort\n")));
}

}  // namespace
