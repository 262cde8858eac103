/*
 * Builds the answer to a request for a packed page asset: the path is resolved, the body
 * decompressed, and HTML also gets its security policy and preconnect link. An unresolved path or
 * a failed decompression gives no answer at all.
 */
#include "shell/assets/asset_answer.h"

#include <vector>

#include "shell/assets/asset_lookup.h"
#include "shell/assets/brotli.h"
#include "shell/assets/csp.h"

namespace shell {
namespace {

std::string policy_for(const AppContext& context, const PackedAsset& asset) {
  const auto& security = context.config->security;
  // With additions off, the configured policy goes out unchanged and no hashes are gathered.
  if (!security.policy_additions) return std::string(security.content_security_policy);
  std::vector<std::string_view> hashes(context.pages->global_script_hashes.begin(),
                                       context.pages->global_script_hashes.end());
  // The page's own hashes depend on its key, so the policy can differ from page to page.
  const auto page_hashes = context.pages->hashes_of_page(asset.key);
  hashes.insert(hashes.end(), page_hashes.begin(), page_hashes.end());
  return compose_policy(security.content_security_policy, hashes);
}

std::optional<std::string> preconnect_link(std::span<const std::string> origins) {
  // No origins means no link value, rather than an empty one.
  if (origins.empty()) return std::nullopt;
  std::string link;
  for (const auto& origin : origins) {
    // The separator goes before every entry but the first, so two origins give one comma and one
    // origin gives none.
    if (!link.empty()) link += ", ";
    link += "<" + origin + ">; rel=preconnect";
  }
  return link;
}

}  // namespace

std::optional<AssetAnswer> answer_asset_request(const AppContext& context, std::string_view request_path) {
  const auto resolved = resolve_asset(*context.pages, request_path);
  if (!resolved) return std::nullopt;
  auto body = brotli_decode(resolved->asset->brotli, resolved->asset->size);
  if (!body) return std::nullopt;  // the build produced the data, so this does not happen

  // Policy and link start out absent and stay so for anything but HTML.
  AssetAnswer answer{std::move(*body), resolved->media_type, std::nullopt, std::nullopt};
  if (is_html(resolved->media_type)) {
    answer.content_security_policy = policy_for(context, *resolved->asset);
    answer.link = preconnect_link(context.preconnect_origins);
  }
  return answer;
}

}  // namespace shell
