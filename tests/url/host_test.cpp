// The host parser and serializer on their own (url::parse_host, url::serialize_host).

#include "url/host.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "wpt_fixture.h"

namespace {

using url::HostKind;
using url::ParseError;

struct HostCase {
  std::string_view input;
  bool is_opaque;
  std::optional<HostKind> kind;  // empty: the parser fails with `error`
  std::string_view serialized;
  ParseError error = ParseError::RelativeUrlWithoutBase;
};

// The host parsing example of the URL Standard ("Hosts (domains and IP addresses)"), both
// ways, then IPv4 and IPv6 forms and their serializations.
constexpr HostCase kHostCases[] = {
    {"EXAMPLE.COM", false, HostKind::Domain, "example.com"},
    {"EXAMPLE.COM", true, HostKind::Opaque, "EXAMPLE.COM"},
    {"example%2Ecom", false, HostKind::Domain, "example.com"},
    {"example%2Ecom", true, HostKind::Opaque, "example%2Ecom"},
    {"fa\xC3\x9F.example", false, HostKind::Domain, "xn--fa-hia.example"},
    {"fa\xC3\x9F.example", true, HostKind::Opaque, "fa%C3%9F.example"},
    {"0", false, HostKind::Ipv4, "0.0.0.0"},
    {"0", true, HostKind::Opaque, "0"},
    {"%30", false, HostKind::Ipv4, "0.0.0.0"},
    {"%30", true, HostKind::Opaque, "%30"},
    {"0x", false, HostKind::Ipv4, "0.0.0.0"},
    {"0x", true, HostKind::Opaque, "0x"},
    {"0xffffffff", false, HostKind::Ipv4, "255.255.255.255"},
    {"0xffffffff", true, HostKind::Opaque, "0xffffffff"},
    {"[0:0::1]", false, HostKind::Ipv6, "[::1]"},
    {"[0:0::1]", true, HostKind::Ipv6, "[::1]"},
    {"[0:0::1%5D", false, std::nullopt, "", ParseError::InvalidIpv6Address},
    {"[0:0::1%5D", true, std::nullopt, "", ParseError::InvalidIpv6Address},
    {"[0:0::%31]", false, std::nullopt, "", ParseError::InvalidIpv6Address},
    {"09", false, std::nullopt, "", ParseError::InvalidIpv4Address},
    {"09", true, HostKind::Opaque, "09"},
    {"example.255", false, std::nullopt, "", ParseError::InvalidIpv4Address},
    {"example.255", true, HostKind::Opaque, "example.255"},
    {"example^example", false, std::nullopt, "", ParseError::InvalidDomainCharacter},
    {"example^example", true, std::nullopt, "", ParseError::InvalidDomainCharacter},
    {"", false, std::nullopt, "", ParseError::EmptyHost},
    {"", true, HostKind::Empty, ""},
    // IPv4: short forms fill the low bytes; octal and hexadecimal parts; one trailing dot.
    {"127.1", false, HostKind::Ipv4, "127.0.0.1"},
    {"1.2.65535", false, HostKind::Ipv4, "1.2.255.255"},
    {"2130706433", false, HostKind::Ipv4, "127.0.0.1"},
    {"0177.0.0.0x1", false, HostKind::Ipv4, "127.0.0.1"},
    {"192.168.0.1.", false, HostKind::Ipv4, "192.168.0.1"},
    {"1.2.256.4", false, std::nullopt, "", ParseError::InvalidIpv4Address},
    {"1.2.3.08", false, std::nullopt, "", ParseError::InvalidIpv4Address},
    // IPv6: the first longest run of two or more zero pieces is compressed.
    {"[0:0:0:0:0:0:0:0]", false, HostKind::Ipv6, "[::]"},
    {"[1:0:0:2:0:0:0:3]", false, HostKind::Ipv6, "[1:0:0:2::3]"},
    {"[1:0:0:2:3:0:0:4]", false, HostKind::Ipv6, "[1::2:3:0:0:4]"},
    {"[1:0:2:3:4:5:6:7]", false, HostKind::Ipv6, "[1:0:2:3:4:5:6:7]"},
    {"[1:2:3:4:5:6:7::]", false, HostKind::Ipv6, "[1:2:3:4:5:6:7:0]"},
    {"[::FFFF:192.168.0.1]", false, HostKind::Ipv6, "[::ffff:c0a8:1]"},
    {"[0001:0DB8::]", false, HostKind::Ipv6, "[1:db8::]"},
};

TEST(HostParser, ParsesAndSerializes) {
  for (const HostCase& c : kHostCases) {
    const url::Result<url::Host> host = url::parse_host(c.input, c.is_opaque);
    const std::string label = url_test::printable(c.input) + (c.is_opaque ? " (opaque)" : "");
    if (!c.kind) {
      if (host) {
        ADD_FAILURE() << label << ": expected " << url::name(c.error) << ", got "
                      << url_test::printable(url::serialize_host(*host));
      } else {
        EXPECT_EQ(url::name(host.error()), url::name(c.error)) << label;
      }
      continue;
    }
    if (!host) {
      ADD_FAILURE() << label << ": expected " << url_test::printable(c.serialized) << ", got "
                    << url::name(host.error());
      continue;
    }
    EXPECT_EQ(host->kind(), *c.kind) << label;
    EXPECT_EQ(url::serialize_host(*host), c.serialized) << label;
  }
}

TEST(HostParser, AddressValues) {
  EXPECT_EQ(url::parse_host("10.1.2.3")->ipv4_address(), 0x0A010203u);
  EXPECT_EQ(url::parse_host("[2001:db8::ff00:42:8329]")->ipv6_pieces(),
            (url::Ipv6Pieces{0x2001, 0xdb8, 0, 0, 0, 0xff00, 0x42, 0x8329}));
  EXPECT_EQ(url::serialize_host(url::Host::ipv4(0xC0A80001)), "192.168.0.1");
  EXPECT_EQ(url::serialize_host(url::Host::ipv6({0, 0, 0, 0, 0, 0, 0, 1})), "[::1]");
}

}  // namespace
