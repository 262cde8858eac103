// The URL record API: components, host values, ports and origins.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "url/url.h"
#include "wpt_fixture.h"

namespace {

using url::HostKind;

url::Url parsed(std::string_view input) {
  url::ParseResult result = url::parse(input);
  if (!result) {
    ADD_FAILURE() << url_test::printable(input) << " fails with " << url::name(result.error());
    return *url::parse("invalid:");
  }
  return std::move(result).value();
}

TEST(UrlRecord, ComponentsAndUrlApiViews) {
  const url::Url url = parsed("HTTPS://us%65r:pa ss@Example.COM:8443/a/./b/../c?q=1&r='#frag ment");
  EXPECT_EQ(url.href(), "https://us%65r:pa%20ss@example.com:8443/a/c?q=1&r=%27#frag%20ment");
  EXPECT_EQ(url.scheme(), "https");
  EXPECT_EQ(url.protocol(), "https:");
  EXPECT_EQ(url.username(), "us%65r");
  EXPECT_EQ(url.password(), "pa%20ss");
  EXPECT_EQ(url.hostname(), "example.com");
  EXPECT_EQ(url.host_with_port(), "example.com:8443");
  EXPECT_EQ(url.port(), 8443);
  EXPECT_EQ(url.port_text(), "8443");
  EXPECT_EQ(url.path_serialized(), "/a/c");
  EXPECT_EQ(url.query(), "q=1&r=%27");
  EXPECT_EQ(url.search(), "?q=1&r=%27");
  EXPECT_EQ(url.fragment(), "frag%20ment");
  EXPECT_EQ(url.hash(), "#frag%20ment");
  EXPECT_TRUE(url.is_special());
  EXPECT_FALSE(url.has_opaque_path());
}

TEST(UrlRecord, EmptyQueryAndFragmentDifferFromNull) {
  const url::Url empty = parsed("https://example.com/?#");
  EXPECT_EQ(empty.href(), "https://example.com/?#");
  EXPECT_EQ(empty.query(), "");
  EXPECT_EQ(empty.fragment(), "");
  EXPECT_EQ(empty.search(), "");
  EXPECT_EQ(empty.hash(), "");

  const url::Url null = parsed("https://example.com/");
  EXPECT_EQ(null.query(), std::nullopt);
  EXPECT_EQ(null.fragment(), std::nullopt);
}

TEST(UrlRecord, PasswordWithoutUsername) {
  const url::Url url = parsed("https://:secret@example.com/");
  EXPECT_EQ(url.username(), "");
  EXPECT_EQ(url.password(), "secret");
  EXPECT_EQ(url.href(), "https://:secret@example.com/");
}

TEST(UrlRecord, DefaultPortsAreDropped) {
  struct PortCase {
    std::string_view input;
    std::optional<std::uint16_t> port;
    std::optional<std::uint16_t> port_or_default;
    std::string_view href;
  };
  const PortCase cases[] = {
      {"http://h:80/", std::nullopt, 80, "http://h/"},
      {"https://h:443/", std::nullopt, 443, "https://h/"},
      {"ws://h:80/", std::nullopt, 80, "ws://h/"},
      {"wss://h:0443/", std::nullopt, 443, "wss://h/"},
      {"ftp://h:21/", std::nullopt, 21, "ftp://h/"},
      {"https://h:80/", 80, 80, "https://h:80/"},
      {"http://h:/", std::nullopt, 80, "http://h/"},
      {"foo://h:80/", 80, 80, "foo://h:80/"},
      {"foo://h/", std::nullopt, std::nullopt, "foo://h/"},
      {"file:///etc/hosts", std::nullopt, std::nullopt, "file:///etc/hosts"},
  };
  for (const PortCase& c : cases) {
    const url::Url url = parsed(c.input);
    EXPECT_EQ(url.port(), c.port) << c.input;
    EXPECT_EQ(url.port_or_default(), c.port_or_default) << c.input;
    EXPECT_EQ(url.href(), c.href) << c.input;
  }
}

TEST(UrlRecord, HostValues) {
  const url::Url domain = parsed(
      "https://B\xC3\xBC"
      "cher.example/");
  ASSERT_TRUE(domain.host());
  EXPECT_EQ(domain.host()->kind(), HostKind::Domain);
  EXPECT_EQ(domain.host()->name(), "xn--bcher-kva.example");

  const url::Url ipv4 = parsed("http://0x7f.1/");
  ASSERT_TRUE(ipv4.host());
  EXPECT_EQ(ipv4.host()->kind(), HostKind::Ipv4);
  EXPECT_EQ(ipv4.host()->ipv4_address(), 0x7F000001u);
  EXPECT_EQ(url::serialize_host(*ipv4.host()), "127.0.0.1");

  const url::Url ipv6 = parsed("http://[1:0:0:0:0:0:0:2]:8080/");
  ASSERT_TRUE(ipv6.host());
  EXPECT_EQ(ipv6.host()->kind(), HostKind::Ipv6);
  EXPECT_EQ(ipv6.host()->ipv6_pieces(), (url::Ipv6Pieces{1, 0, 0, 0, 0, 0, 0, 2}));
  EXPECT_EQ(url::serialize_host(*ipv6.host()), "[1::2]");
  EXPECT_EQ(ipv6.hostname(), "[1::2]");

  const url::Url opaque = parsed("git://GitHub.com/whatwg/url.git");
  ASSERT_TRUE(opaque.host());
  EXPECT_EQ(opaque.host()->kind(), HostKind::Opaque);
  EXPECT_EQ(opaque.host()->name(), "GitHub.com");

  EXPECT_EQ(parsed("file:///tmp/x").host(), url::Host::empty());
  EXPECT_EQ(parsed("file://localhost/tmp/x").host(), url::Host::empty());
  EXPECT_EQ(parsed("foo:///x").host_kind(), HostKind::Empty);
  EXPECT_EQ(parsed("mailto:someone@example.com").host(), std::nullopt);
  EXPECT_EQ(parsed("foo:/x").host(), std::nullopt);
}

TEST(UrlRecord, OpaquePath) {
  const url::Url url = parsed("mailto:Someone@Example.com?subject=Hi there");
  EXPECT_TRUE(url.has_opaque_path());
  EXPECT_FALSE(url.is_special());
  EXPECT_EQ(url.path_serialized(), "Someone@Example.com");
  EXPECT_EQ(url.search(), "?subject=Hi%20there");
  EXPECT_EQ(url.host_with_port(), "");
}

TEST(UrlRecord, ViewsBelongToTheRecordNotTheInput) {
  std::optional<url::Url> kept;
  {
    std::string input = "https://example.com/page?x#y";
    kept = parsed(input);
    input.assign(input.size(), '*');
  }
  const url::Url copy = *kept;
  kept.reset();
  EXPECT_EQ(copy.hostname(), "example.com");
  EXPECT_EQ(copy.path_serialized(), "/page");
  EXPECT_EQ(copy.hash(), "#y");
}

TEST(UrlRecord, IllFormedUtf8ReadsAsReplacementCharacter) {
  EXPECT_EQ(parsed("https://example.com/\xFF").path_serialized(), "/%EF%BF%BD");
  EXPECT_EQ(parsed("https://example.com/?\xE2\x82").search(), "?%EF%BF%BD");
  // A surrogate encoded in UTF-8 is three ill-formed bytes, one U+FFFD each.
  EXPECT_EQ(parsed("https://example.com/#\xED\xA0\x80").hash(), "#%EF%BF%BD%EF%BF%BD%EF%BF%BD");
  EXPECT_EQ(parsed("foo://h\xC3").hostname(), "h%EF%BF%BD");
}

TEST(Origin, TupleOriginsCompareBySchemeHostAndPort) {
  const url::Origin origin = parsed("https://example.com/a").origin();
  EXPECT_FALSE(origin.is_opaque());
  EXPECT_EQ(origin.serialization(), "https://example.com");
  EXPECT_EQ(origin.scheme(), "https");
  EXPECT_EQ(origin.host(), "example.com");
  EXPECT_EQ(origin.port(), std::nullopt);
  EXPECT_EQ(origin.port_or_default(), 443);

  EXPECT_EQ(origin, parsed("https://user@EXAMPLE.com:443/b?c#d").origin());
  EXPECT_NE(origin, parsed("http://example.com/a").origin());
  EXPECT_NE(origin, parsed("https://example.com:8443/a").origin());
  EXPECT_NE(origin, parsed("https://www.example.com/a").origin());

  const url::Origin ipv6 = parsed("ws://[::1]:8080/socket").origin();
  EXPECT_EQ(ipv6.serialization(), "ws://[::1]:8080");
  EXPECT_EQ(ipv6.host(), "[::1]");
  EXPECT_EQ(ipv6.port(), 8080);
  EXPECT_EQ(parsed("ftp://files.example/pub").origin().serialization(), "ftp://files.example");
}

TEST(Origin, OpaqueOriginEqualsNothing) {
  const url::Origin opaque = parsed("data:text/plain,hi").origin();
  EXPECT_TRUE(opaque.is_opaque());
  EXPECT_EQ(opaque.serialization(), "null");
  EXPECT_EQ(opaque.scheme(), "");
  EXPECT_EQ(opaque.port_or_default(), std::nullopt);
  const url::Origin& same = opaque;
  EXPECT_FALSE(opaque == same);
  EXPECT_FALSE(opaque == url::Origin(opaque));
  EXPECT_FALSE(opaque == url::Origin());
  EXPECT_FALSE(opaque == parsed("https://example.com/").origin());
  EXPECT_FALSE(parsed("https://example.com/").origin() == opaque);
}

TEST(Origin, ByScheme) {
  struct OriginCase {
    std::string_view input;
    std::string_view origin;
  };
  const OriginCase cases[] = {
      {"file:///etc/hosts", "null"},
      {"foo://example.com/", "null"},
      {"blob:https://example.com:443/0e4a-11", "https://example.com"},
      {"blob:http://example.com:8080/0e4a-11?q#f", "http://example.com:8080"},
      // The URL Standard allows "file" here, but a file URL's origin is opaque.
      {"blob:file:///tmp/x", "null"},
      {"blob:wss://example.com/", "null"},
      {"blob:not a url", "null"},
  };
  for (const OriginCase& c : cases) {
    EXPECT_EQ(parsed(c.input).origin().serialization(), c.origin) << c.input;
  }
}

// Parsing from several threads at once, IDNA included, gives the same results as alone.
TEST(UrlRecord, ParsesConcurrently) {
  const std::vector<std::string> inputs = {"https://\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.\xD1\x80\xD1\x84/",
                                           "https://fa\xC3\x9F.example/path?q#f", "http://[::ffff:1.2.3.4]/",
                                           "http://0300.0250.0.1/", "https://gemlot.ru/games/chess?room=42#chat"};
  std::vector<std::string> expected;
  expected.reserve(inputs.size());
  for (const std::string& input : inputs) expected.push_back(parsed(input).href());

  std::vector<std::vector<std::string>> results(4);
  std::vector<std::thread> threads;
  threads.reserve(results.size());
  for (std::vector<std::string>& result : results) {
    threads.emplace_back([&inputs, &result] {
      for (int round = 0; round < 200; ++round) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
          const url::ParseResult url = url::parse(inputs[i]);
          const std::string href = url ? url->href() : "failure";
          if (round == 0) {
            result.push_back(href);
          } else if (href != result[i]) {
            result[i] = "differs in round " + std::to_string(round);
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::vector<std::string>& result : results) EXPECT_EQ(result, expected);
}

}  // namespace
