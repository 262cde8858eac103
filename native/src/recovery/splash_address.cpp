/*
 * Builds the splash page's address by appending up to two query parameters to the entry's start
 * URL, each value percent-encoded byte by byte, so that a return address with its own '?' and '&'
 * stays one value.
 */
#include "src/recovery/splash_address.h"

#include <utility>

#include "shell/window/entry_settings.h"

namespace qiro::recovery {
namespace {

// As the application/x-www-form-urlencoded serializer leaves them; everything else is
// percent-encoded, a space included, so no reader can take it for anything but data.
bool stays_as_is(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}

void append_query_value(std::string& out, std::string_view value) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char ch : value) {
    // Unsigned, because a negative char would give a wrong table index below. The byte 0x2F, a
    // slash, becomes %2F.
    const auto c = static_cast<unsigned char>(ch);
    if (stays_as_is(c)) {
      out.push_back(ch);
      continue;
    }
    out.push_back('%');
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0xF]);
  }
}

}  // namespace

std::string splash_address(const shell::WindowEntry& entry, SplashStart start,
                           const std::optional<url::Url>& return_to) {
  std::string address = shell::start_url(entry);
  // The first parameter added takes '?' and the next one '&'. Connect adds no start parameter, so
  // without return_to the start URL comes back unchanged.
  char separator = '?';
  const auto add = [&](std::string_view name, std::string_view value) {
    address.push_back(std::exchange(separator, '&'));
    address.append(name).push_back('=');
    append_query_value(address, value);
  };
  if (start == SplashStart::Offline) add("start", "offline");
  if (start == SplashStart::Crashed) add("start", "crashed");
  if (return_to) add("return", return_to->href());
  return address;
}

}  // namespace qiro::recovery
