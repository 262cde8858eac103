#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/config/context.h"

namespace shell {

// What the packaged-page scheme answers for one request path.
struct AssetAnswer {
  std::string body;
  std::string_view media_type;
  std::optional<std::string> content_security_policy;  // HTML answers only
  std::optional<std::string> link;                     // HTML answers with origins to preconnect
};

// The file for `request_path` (with the lookup fallbacks), decompressed, with its media type
// and, for HTML, the configured policy plus the hashes of the packaged scripts and of the
// page's own inline scripts, and a Link header naming the origins to preconnect. Empty when not
// even the index page exists.
std::optional<AssetAnswer> answer_asset_request(const AppContext& context, std::string_view request_path);

}  // namespace shell
