#pragma once

#include <string>
#include <string_view>

namespace url {

// The URL Standard's "percent-decode" of a string: each "%" with two hex digits becomes its
// byte, everything else stays. The bytes need not be UTF-8.
std::string percent_decode(std::string_view input);

}  // namespace url
