#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/config/asset_table.h"

namespace shell {

struct ResolvedAsset {
  const PackedAsset* asset = nullptr;
  std::string_view media_type;
};

// Finds the packaged file for a request path of the packaged-page origin. A path naming no
// file falls back silently: the path + ".html", the path + "/index.html", then "/index.html".
// The media type follows the extension of the name that was asked for, not of the file
// that answered it, and unknown extensions are served as HTML.
std::optional<ResolvedAsset> resolve_asset(const AssetTable& table, std::string_view request_path);

bool is_html(std::string_view media_type);

}  // namespace shell
