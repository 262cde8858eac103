#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

// The policy source that admits a script with exactly these bytes: 'sha256-<base64>'.
std::string script_hash_source(std::string_view script);

// The text of every inline script element of an HTML page (a script element with content),
// in document order.
std::vector<std::string> inline_scripts(std::string_view html);

std::vector<std::uint8_t> brotli_compress(std::string_view data);

struct PackedPage {
  std::string key;  // "/" + path below the page folder
  std::string content;
  std::vector<std::uint8_t> brotli;
  std::vector<std::string> inline_script_hashes;  // HTML pages only
};

struct PackedPages {
  std::vector<PackedPage> pages;
  std::vector<std::string> global_script_hashes;  // one per ".js" file, in the order given
};

// Packs files given as (path below the page folder, content).
PackedPages pack_pages(const std::vector<std::pair<std::string, std::string>>& files);

// The C++ source of the compiled-in table: a function `function_name` in `ns` returning
// `const shell::AssetTable&`.
std::string emit_table(const PackedPages& packed, std::string_view ns, std::string_view function_name);

}  // namespace pack
