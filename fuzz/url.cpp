// The URL parser and serializer on arbitrary bytes. Besides not crashing or hanging:
//   - a parsed URL's href is printable ASCII, and parses again to the same record (the same
//     href and every component the same);
//   - its origin is stable: the reparsed URL has an origin that serializes the same, and a
//     tuple origin's serialization parses to a URL of that very origin;
//   - the host parser on its own: a host it accepts serializes to text that parses back to it.

#include "url/url.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"

namespace {

using qiro_fuzz::check;

std::string host_text(const url::Url& u) {
  const auto host = u.host();
  return host ? url::serialize_host(*host) : std::string("<null>");
}

void same_record(const url::Url& a, const url::Url& b) {
  const std::string& href = a.href();
  check(a.href() == b.href(), "href after a reparse", a.href(), b.href());
  check(a.scheme() == b.scheme(), "scheme after a reparse", href, b.scheme());
  check(a.username() == b.username(), "username after a reparse", href, b.username());
  check(a.password() == b.password(), "password after a reparse", href, b.password());
  check(a.host() == b.host(), "host after a reparse", host_text(a), host_text(b));
  check(a.host_kind() == b.host_kind(), "host kind after a reparse", href);
  check(a.port() == b.port(), "port after a reparse", href);
  check(a.port_or_default() == b.port_or_default(), "port or default after a reparse", href);
  check(a.path_serialized() == b.path_serialized(), "path after a reparse", href, b.path_serialized());
  check(a.has_opaque_path() == b.has_opaque_path(), "opaque path after a reparse", href);
  check(a.query() == b.query(), "query after a reparse", href);
  check(a.fragment() == b.fragment(), "fragment after a reparse", href);
  check(a.is_special() == b.is_special(), "special after a reparse", href);
  check(a.protocol() == b.protocol() && a.host_with_port() == b.host_with_port() && a.hostname() == b.hostname() &&
            a.port_text() == b.port_text() && a.search() == b.search() && a.hash() == b.hash(),
        "URL API views after a reparse", href, b.href());
}

void check_url(std::string_view input) {
  const auto first = url::parse(input);
  if (!first) return;
  const std::string& href = first->href();
  for (const char c : href) check(c >= 0x20 && c <= 0x7E, "href is printable ASCII", input, href);

  const auto second = url::parse(href);
  check(second.has_value(), "href parses again", input, href);
  same_record(*first, *second);

  const url::Origin origin = first->origin();
  const url::Origin again = second->origin();
  check(origin.serialization() == again.serialization(), "origin after a reparse", origin.serialization(),
        again.serialization());
  if (origin.is_opaque()) return;
  check(origin == again, "a tuple origin equals its reparsed self", origin.serialization());
  const auto from_origin = url::parse(origin.serialization());
  check(from_origin.has_value(), "an origin's serialization parses", href, origin.serialization());
  check(from_origin->origin().serialization() == origin.serialization(), "an origin's own URL has that origin",
        origin.serialization(), from_origin->origin().serialization());
}

void check_host(std::string_view input, bool is_opaque) {
  const auto host = url::parse_host(input, is_opaque);
  if (!host || host->kind() == url::HostKind::Empty) return;
  const std::string text = url::serialize_host(*host);
  const auto again = url::parse_host(text, is_opaque);
  check(again.has_value(), "a serialized host parses", input, text);
  check(*again == *host, "a serialized host parses to itself", text, url::serialize_host(*again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = qiro_fuzz::as_text(data, size);
  check_url(input);
  check_host(input, false);
  check_host(input, true);
  return 0;
}
