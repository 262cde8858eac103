#include "tools/pack_pages/page_packing.h"

#include <brotli/encode.h>
#include <glib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "tools/codegen/cpp_literal.h"

namespace pack {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::string script_hash_source(std::string_view script) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(script.data()), static_cast<gssize>(script.size()));
  guint8 digest[32];
  gsize length = sizeof digest;
  g_checksum_get_digest(checksum, digest, &length);
  g_checksum_free(checksum);
  gchar* base64 = g_base64_encode(digest, length);
  std::string source = "'sha256-" + std::string(base64) + "'";
  g_free(base64);
  return source;
}

std::vector<std::string> inline_scripts(std::string_view html) {
  const std::string folded = lower(html);
  std::vector<std::string> scripts;
  std::size_t at = 0;
  while ((at = folded.find("<script", at)) != std::string::npos) {
    const std::size_t name_end = at + 7;
    if (name_end >= folded.size()) break;
    const char next = folded[name_end];
    if (!std::isspace(static_cast<unsigned char>(next)) && next != '>' && next != '/') {
      at = name_end;  // "<scripts", "<script-x": another element
      continue;
    }
    const std::size_t open_end = folded.find('>', name_end);
    if (open_end == std::string::npos) break;
    const std::size_t close = folded.find("</script", open_end + 1);
    if (close == std::string::npos) break;
    if (close > open_end + 1) scripts.emplace_back(html.substr(open_end + 1, close - open_end - 1));
    at = close + 8;
  }
  return scripts;
}

std::vector<std::uint8_t> brotli_compress(std::string_view data) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(data.size()) + 16);
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, data.size(),
                             reinterpret_cast<const std::uint8_t*>(data.data()), &size, out.data()))
    throw std::runtime_error("brotli compression failed");
  out.resize(size);
  return out;
}

PackedPages pack_pages(const std::vector<std::pair<std::string, std::string>>& files) {
  PackedPages packed;
  for (const auto& [path, content] : files) {
    PackedPage page{"/" + path, content, brotli_compress(content), {}};
    if (ends_with(path, ".html"))
      for (const auto& script : inline_scripts(content))
        page.inline_script_hashes.push_back(script_hash_source(script));
    if (ends_with(path, ".js")) packed.global_script_hashes.push_back(script_hash_source(content));
    packed.pages.push_back(std::move(page));
  }
  return packed;
}

std::string emit_table(const PackedPages& packed, std::string_view ns, std::string_view function_name) {
  using codegen::string_literal;
  std::string out =
      "// Generated at build time from the packaged pages. Do not edit.\n"
      "#include <cstdint>\n#include <string_view>\n\n#include \"shell/config/asset_table.h\"\n\n";
  out += "namespace " + std::string(ns) + " {\nnamespace {\n\n";

  for (std::size_t i = 0; i < packed.pages.size(); ++i) {
    out += "constexpr std::uint8_t kPage" + std::to_string(i) + "[] = {" + codegen::byte_list(packed.pages[i].brotli) +
           "\n};\n";
    const auto& hashes = packed.pages[i].inline_script_hashes;
    if (hashes.empty()) continue;
    out += "constexpr std::string_view kPage" + std::to_string(i) + "Hashes[] = {\n";
    for (const auto& hash : hashes) out += "    " + string_literal(hash) + ",\n";
    out += "};\n";
  }

  out += "\nconstexpr shell::PackedAsset kPages[] = {\n";
  for (std::size_t i = 0; i < packed.pages.size(); ++i)
    out += "    {" + string_literal(packed.pages[i].key) + ", kPage" + std::to_string(i) + ", " +
           std::to_string(packed.pages[i].content.size()) + "},\n";
  out += "};\n\n";

  if (!packed.global_script_hashes.empty()) {
    out += "constexpr std::string_view kGlobalScriptHashes[] = {\n";
    for (const auto& hash : packed.global_script_hashes) out += "    " + string_literal(hash) + ",\n";
    out += "};\n\n";
  }

  out += "constexpr shell::PageScriptHashes kPageScriptHashes[] = {\n";
  for (std::size_t i = 0; i < packed.pages.size(); ++i) {
    if (!ends_with(packed.pages[i].key, ".html")) continue;
    const std::string list =
        packed.pages[i].inline_script_hashes.empty() ? "{}" : "kPage" + std::to_string(i) + "Hashes";
    out += "    {" + string_literal(packed.pages[i].key) + ", " + list + "},\n";
  }
  out += "};\n\n}  // namespace\n\n";

  out += "const shell::AssetTable& " + std::string(function_name) + "() {\n";
  out += "  static constexpr shell::AssetTable table{kPages, ";
  out += packed.global_script_hashes.empty() ? "{}" : "kGlobalScriptHashes";
  out += ", kPageScriptHashes};\n  return table;\n}\n\n}  // namespace " + std::string(ns) + "\n";
  return out;
}

}  // namespace pack
