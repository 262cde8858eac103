/*
 * Checks how a request path is turned into one of the packaged files and a media type. Each case
 * passes a path to resolve_asset together with a small constant table and compares the key of the
 * file found and the type reported. Paths that name no file fall back to the index page, so a
 * lookup fails only when the table has no such page, which the last test covers.
 */
#include "shell/assets/asset_lookup.h"

#include <gtest/gtest.h>

namespace {

using shell::AssetTable;
using shell::PackedAsset;

// The paths are what matters here, so the other fields stay empty. There is an index page at the
// root and another under "/docs", which lets the cases tell the two apart.
constexpr PackedAsset kAssets[] = {
    {"/index.html", {}, 0}, {"/about.html", {}, 0}, {"/docs/index.html", {}, 0},
    {"/splash.css", {}, 0}, {"/splash.js", {}, 0},
};
constexpr AssetTable kTable{kAssets, {}, {}};

struct Case {
  std::string_view request_path;
  std::string_view served_key;
  std::string_view media_type;
};

class ResolveAsset : public testing::TestWithParam<Case> {};

TEST_P(ResolveAsset, FindsFileAndMediaType) {
  const auto& c = GetParam();
  const auto resolved = shell::resolve_asset(kTable, c.request_path);
  // The result is dereferenced below, so a lookup that found nothing has to end the test here.
  ASSERT_TRUE(resolved) << c.request_path;
  EXPECT_EQ(resolved->asset->key, c.served_key) << c.request_path;
  EXPECT_EQ(resolved->media_type, c.media_type) << c.request_path;
}

// A path may reach its file indirectly: "%61" is decoded to "a", "/about" gains ".html", and
// "/docs" leads to the index page in that folder. "/%zz" is no valid escape and ends at the root
// index page like any unknown name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveAsset,
    testing::Values(Case{"/index.html", "/index.html", "text/html"}, Case{"/splash.css", "/splash.css", "text/css"},
                    Case{"/splash.js", "/splash.js", "text/javascript"}, Case{"/", "/index.html", "text/html"},
                    Case{"", "/index.html", "text/html"},
                    Case{"/splash.css/", "/splash.css", "text/css"},  // one trailing slash is dropped
                    Case{"/spl%61sh.js", "/splash.js", "text/javascript"}, Case{"/about", "/about.html", "text/html"},
                    Case{"/docs", "/docs/index.html", "text/html"}, Case{"/docs/", "/docs/index.html", "text/html"},
                    Case{"/no-such-page", "/index.html", "text/html"},
                    Case{"/no/such/image.png", "/index.html", "text/html"},
                    // The type follows the name asked for, even when the index page answers it.
                    Case{"/missing.css", "/index.html", "text/css"}, Case{"/%zz", "/index.html", "text/html"}));

// The fallback needs "/index.html" in the table. Without it an unknown path gives no result, while
// a file that is present is still found by its own name.
TEST(ResolveAsset, NothingWithoutAnIndexPage) {
  static constexpr PackedAsset only_css[] = {{"/splash.css", {}, 0}};
  static constexpr AssetTable table{only_css, {}, {}};
  EXPECT_FALSE(shell::resolve_asset(table, "/missing"));
  EXPECT_TRUE(shell::resolve_asset(table, "/splash.css"));
}

}  // namespace
