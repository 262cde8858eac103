#pragma once

// The packaged pages as the build-time packer compiles them in.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace shell {

struct PackedAsset {
  std::string_view key;  // path below the page folder with a leading "/", e.g. "/index.html"
  std::span<const std::uint8_t> brotli;
  std::size_t size = 0;  // bytes after decompression
};

struct PageScriptHashes {
  std::string_view key;
  std::span<const std::string_view> hashes;  // one per inline script element of the page
};

struct AssetTable {
  std::span<const PackedAsset> assets;
  std::span<const std::string_view> global_script_hashes;  // one per packaged script file
  std::span<const PageScriptHashes> page_script_hashes;

  const PackedAsset* find(std::string_view key) const {
    for (const auto& asset : assets)
      if (asset.key == key) return &asset;
    return nullptr;
  }
  std::span<const std::string_view> hashes_of_page(std::string_view key) const {
    for (const auto& page : page_script_hashes)
      if (page.key == key) return page.hashes;
    return {};
  }
};

}  // namespace shell
