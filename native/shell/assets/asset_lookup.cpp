/*
 * Turns a request path into a packaged asset and a media type. The path loses its outer slashes,
 * is percent-decoded, and an empty result becomes the index name; the table is then tried under up
 * to four keys. The media type is worked out separately, from the decoded name and not from the
 * key that matched.
 */
#include "shell/assets/asset_lookup.h"

#include <glib.h>

#include <memory>

namespace shell {
namespace {

std::string percent_decode(std::string_view text) {
  std::unique_ptr<char, decltype(&g_free)> decoded(
      g_uri_unescape_segment(text.data(), text.data() + text.size(), nullptr), &g_free);
  // Invalid escapes ("%zz", or one decoding to NUL) are kept as written rather than refused.
  return decoded ? std::string(decoded.get()) : std::string(text);
}

std::string_view media_type_for(std::string_view name) {
  // A dot before the last slash belongs to a folder: "v1.2/about" has no extension and gives
  // text/html, while "v1.2/app.js" gives text/javascript.
  const auto slash = name.rfind('/');
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "text/html";
  const auto extension = name.substr(dot + 1);
  if (extension == "css") return "text/css";
  if (extension == "js") return "text/javascript";
  return "text/html";
}

}  // namespace

bool is_html(std::string_view media_type) { return media_type == "text/html"; }

std::optional<ResolvedAsset> resolve_asset(const AssetTable& table, std::string_view request_path) {
  while (!request_path.empty() && request_path.front() == '/') request_path.remove_prefix(1);
  // Only one trailing slash goes: "/docs/" becomes "docs", which tries "/docs", then "/docs.html",
  // then "/docs/index.html".
  if (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
  std::string name = percent_decode(request_path);
  if (name.empty()) name = "index.html";

  const std::string key = "/" + name;
  const PackedAsset* asset = table.find(key);
  if (!asset) asset = table.find(key + ".html");
  if (!asset) asset = table.find(key + "/index.html");
  if (!asset) asset = table.find("/index.html");
  if (!asset) return std::nullopt;
  return ResolvedAsset{asset, media_type_for(name)};
}

}  // namespace shell
