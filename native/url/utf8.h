#pragma once

#include <string>
#include <string_view>

namespace url {

// `bytes` as UTF-8, every maximal ill-formed subsequence replaced by one U+FFFD (the WHATWG
// Encoding Standard's UTF-8 decoder, as Python's "replace" has it). Valid input comes back
// unchanged.
std::string utf8_with_replacement(std::string_view bytes);

}  // namespace url
