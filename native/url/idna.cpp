#include "url/internal/idna.h"

#include <unicode/uidna.h>

#include <array>
#include <cstdint>
#include <limits>

namespace url::detail {
namespace {

// UTS 46 options of the URL Standard with beStrict false: CheckBidi and CheckJoiners on,
// Nontransitional processing, UseSTD3ASCIIRules off (no UIDNA_USE_STD3_RULES).
// CheckHyphens and VerifyDnsLength are off; ICU cannot turn those checks off, so their error
// bits are ignored below instead.
constexpr uint32_t kOptions =
    UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE;

constexpr uint32_t kIgnoredErrors = UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4 |
                                    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                    UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;

// ICU's UTS 46 object is immutable once opened and may be shared between threads.
const UIDNA* uts46() {
  static const UIDNA* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* opened = uidna_openUTS46(kOptions, &status);
    return U_SUCCESS(status) ? opened : nullptr;
  }();
  return instance;
}

bool to_ascii_into(const UIDNA* idna, std::string_view domain, char* dest, int32_t capacity, int32_t* length,
                   bool* overflow) {
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  UErrorCode status = U_ZERO_ERROR;
  *length =
      uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), dest, capacity, &info, &status);
  *overflow = status == U_BUFFER_OVERFLOW_ERROR;
  if (*overflow) return false;
  return U_SUCCESS(status) && (info.errors & ~kIgnoredErrors) == 0;
}

}  // namespace

bool unicode_to_ascii(std::string_view domain, std::string& out) {
  const UIDNA* idna = uts46();
  if (idna == nullptr) return false;
  if (domain.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 4)) {
    return false;
  }
  std::array<char, 256> stack_buffer;
  int32_t length = 0;
  bool overflow = false;
  if (to_ascii_into(idna, domain, stack_buffer.data(), static_cast<int32_t>(stack_buffer.size()), &length, &overflow)) {
    out.append(stack_buffer.data(), static_cast<std::size_t>(length));
    return true;
  }
  if (!overflow) return false;
  // ICU reported the size it needs; parse again straight into `out`.
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(length));
  if (!to_ascii_into(idna, domain, out.data() + start, length, &length, &overflow)) {
    out.resize(start);
    return false;
  }
  out.resize(start + static_cast<std::size_t>(length));
  return true;
}

}  // namespace url::detail
