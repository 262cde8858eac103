#pragma once

#include <string>
#include <string_view>

namespace url::detail {

bool is_valid_utf8(std::string_view bytes) noexcept;

// "UTF-8 decode without BOM" and encode again: every ill-formed sequence (its maximal subpart,
// as the Encoding Standard's decoder defines it) becomes U+FFFD.
void append_utf8_with_replacement(std::string& out, std::string_view bytes);

}  // namespace url::detail
