#include "url/internal/utf8.h"

#include <cstddef>

#include "url/internal/scan.h"
#include "url/utf8.h"

namespace url::detail {
namespace {

// Length of the well-formed sequence at `i`, or 0 when it is ill-formed; then `*subpart` is the
// number of bytes the Encoding Standard's UTF-8 decoder consumes before emitting U+FFFD.
inline std::size_t sequence_length(std::string_view bytes, std::size_t i, std::size_t* subpart) noexcept {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  std::size_t needed = 0;
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;  // nothing above U+10FFFF
  } else {
    *subpart = 1;
    return 0;
  }
  for (std::size_t k = 1; k <= needed; ++k) {
    if (i + k >= bytes.size()) {
      *subpart = k;
      return 0;
    }
    const auto next = static_cast<unsigned char>(bytes[i + k]);
    if (next < lower || next > upper) {
      *subpart = k;  // the offending byte starts the next sequence
      return 0;
    }
    lower = 0x80;
    upper = 0xBF;
  }
  return needed + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) noexcept {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Runs of ASCII go eight bytes at a time.
    if (i + 8 <= bytes.size() && (load8(bytes.data() + i) & kHighBits) == 0) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t subpart = 0;
    const std::size_t length = sequence_length(bytes, i, &subpart);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

void append_utf8_with_replacement(std::string& out, std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t subpart = 0;
    const std::size_t length = sequence_length(bytes, i, &subpart);
    if (length != 0) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      out.append("\xEF\xBF\xBD");
      i += subpart;
    }
  }
}

}  // namespace url::detail

namespace url {

std::string utf8_with_replacement(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  detail::append_utf8_with_replacement(out, bytes);
  return out;
}

}  // namespace url
