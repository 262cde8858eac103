// Which ParseError each kind of bad input gets.

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "url/url.h"
#include "wpt_fixture.h"

namespace {

using url::ParseError;

struct FailureCase {
  std::string_view input;
  ParseError expected;
};

constexpr FailureCase kFailureCases[] = {
    // No scheme, and no base URL to be relative to.
    {"", ParseError::RelativeUrlWithoutBase},
    {" \t\n ", ParseError::RelativeUrlWithoutBase},
    {"example.com/path", ParseError::RelativeUrlWithoutBase},
    {"//example.com/", ParseError::RelativeUrlWithoutBase},
    {"/path?q", ParseError::RelativeUrlWithoutBase},
    {"1http://example.com/", ParseError::RelativeUrlWithoutBase},
    {"ht tp://example.com/", ParseError::RelativeUrlWithoutBase},
    // A host is required but missing.
    {"http://", ParseError::EmptyHost},
    {"https:?x", ParseError::EmptyHost},
    {"http://user@", ParseError::EmptyHost},
    {"http://user:pass@/path", ParseError::EmptyHost},
    {"http://:80/", ParseError::EmptyHost},
    {"https://?q", ParseError::EmptyHost},
    {"ws://#fragment", ParseError::EmptyHost},
    {"foo://@", ParseError::EmptyHost},
    {"foo://:21/", ParseError::EmptyHost},
    // Ports.
    {"http://example.com:65536/", ParseError::InvalidPort},
    {"http://example.com:99999999999999999999/", ParseError::InvalidPort},
    {"http://example.com:8o/", ParseError::InvalidPort},
    {"http://example.com:-1/", ParseError::InvalidPort},
    {"https://[::1]:x", ParseError::InvalidPort},
    {"foo://host:1\\2/", ParseError::InvalidPort},
    // Forbidden code points in domains and opaque hosts.
    {"http://exa mple.com/", ParseError::InvalidDomainCharacter},
    {"http://exa<mple.com/", ParseError::InvalidDomainCharacter},
    {"http://exa%25mple.com/", ParseError::InvalidDomainCharacter},
    {"http://exa%00mple.com/", ParseError::InvalidDomainCharacter},
    {"http://\xEF\xBC\x85\xEF\xBC\x94\xEF\xBC\x91.com/", ParseError::InvalidDomainCharacter},
    {"file://host:8080/", ParseError::InvalidDomainCharacter},
    {"sc://a^b/", ParseError::InvalidDomainCharacter},
    {"foo://a b/", ParseError::InvalidDomainCharacter},
    // Hosts that end in a number but are no IPv4 address.
    {"http://1.2.3.4.5/", ParseError::InvalidIpv4Address},
    {"http://256.0.0.1/", ParseError::InvalidIpv4Address},
    {"http://1.2.3.09/", ParseError::InvalidIpv4Address},
    {"http://4294967296/", ParseError::InvalidIpv4Address},
    {"http://0x100000000/", ParseError::InvalidIpv4Address},
    {"http://example.42/", ParseError::InvalidIpv4Address},
    {"http://example.0x/", ParseError::InvalidIpv4Address},
    {"http://\xE2\x91\xA0.\xE2\x91\xA1.\xE2\x91\xA2.256/", ParseError::InvalidIpv4Address},
    // IPv6 addresses.
    {"http://[::1/", ParseError::InvalidIpv6Address},
    {"http://[:1]/", ParseError::InvalidIpv6Address},
    {"http://[1:2:3]/", ParseError::InvalidIpv6Address},
    {"http://[1:2:3:4:5:6:7:8:9]/", ParseError::InvalidIpv6Address},
    {"http://[1::2::3]/", ParseError::InvalidIpv6Address},
    {"http://[1:2:3:]/", ParseError::InvalidIpv6Address},
    {"http://[::127.0.0]/", ParseError::InvalidIpv6Address},
    {"http://[::127.0.0.01]/", ParseError::InvalidIpv6Address},
    {"http://[1:1:1:1:1:1:1:127.0.0.1]/", ParseError::InvalidIpv6Address},
    {"http://[0:0::%31]/", ParseError::InvalidIpv6Address},
    {"foo://[www.example.com]/", ParseError::InvalidIpv6Address},
    // UTS 46 errors.
    {"http://a\xE2\x80\x8D"
     "b.com/",
     ParseError::IdnaError},  // U+200D outside a joining context
    {"http://\xD9\x8A"
     "a.com/",
     ParseError::IdnaError},                              // mixed-direction label
    {"http://xn--a.\xC3\x9F/", ParseError::IdnaError},    // bad Punycode next to Unicode
    {"http://\xEF\xBF\xBD.com/", ParseError::IdnaError},  // U+FFFD
    {"http://\xC2\xAD/", ParseError::IdnaError},          // all ignored: empty result
    {"http://%FF.com/", ParseError::IdnaError},           // decodes to ill-formed UTF-8
    {"http://\xFF.com/", ParseError::IdnaError},          // ill-formed UTF-8 reads as U+FFFD
};

TEST(FailureName, EachBadInputGetsItsName) {
  for (const FailureCase& failure : kFailureCases) {
    const url::ParseResult parsed = url::parse(failure.input);
    if (parsed) {
      ADD_FAILURE() << url_test::printable(failure.input) << ": expected " << url::name(failure.expected)
                    << ", parsed as " << url_test::printable(parsed->href());
    } else {
      EXPECT_EQ(url::name(parsed.error()), url::name(failure.expected)) << url_test::printable(failure.input);
    }
  }
}

TEST(FailureName, EveryKindHasANameOfItsOwn) {
  std::set<std::string_view> names;
  for (auto kind = static_cast<unsigned>(ParseError::RelativeUrlWithoutBase);
       kind <= static_cast<unsigned>(ParseError::IdnaError); ++kind) {
    const auto name = url::name(static_cast<ParseError>(kind));
    EXPECT_FALSE(name.empty()) << kind;
    EXPECT_TRUE(names.insert(name).second) << name << " names two kinds";
  }
}

}  // namespace
