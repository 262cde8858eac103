#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

// Well under the usual limit of 255 bytes, leaving room for the temporary name a download is
// written under first.
inline constexpr std::size_t kMaxFileNameBytes = 200;

// The name a site proposes for a download, made safe to propose to the user: its last path
// component only, valid UTF-8 without control or bidirectional-override characters, no
// leading dots (no hidden file) or surrounding blanks, at most kMaxFileNameBytes bytes with
// its extension kept. `fallback` when nothing is left.
std::string safe_file_name(std::string_view suggested, std::string_view fallback);

// The last component of a path: the name a file saved there goes by.
std::string base_name(const std::string& path);

// The longest prefix of `text` of at most `bytes` bytes that does not cut a UTF-8 character.
std::string_view utf8_prefix(std::string_view text, std::size_t bytes);

}  // namespace shell
