#pragma once

#include <string_view>

namespace shell {

// Shell-style glob matching of a whole text: "*" any run of characters, "?" one character,
// "[abc]", "[a-z]" and "[!abc]" (or "[^abc]") one character of a set, "\" quotes the next
// character. Byte-wise, so labels and addresses are matched as written.
bool glob_match(std::string_view pattern, std::string_view text);

}  // namespace shell
