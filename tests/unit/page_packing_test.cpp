#include "tools/pack_pages/page_packing.h"

#include <gtest/gtest.h>

#include "shell/assets/brotli.h"

namespace {

TEST(ScriptHash, IsBase64OfSha256InPolicySyntax) {
  // SHA-256("abc") from FIPS 180-2, in standard Base64 with padding.
  EXPECT_EQ(pack::script_hash_source("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
  EXPECT_EQ(pack::script_hash_source(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
}

TEST(PackPages, ChangedByteInScriptChangesItsHash) {
  const auto before = pack::pack_pages({{"index.html", "<p>hi</p>"}, {"splash.js", "start();\n"}});
  const auto after = pack::pack_pages({{"index.html", "<p>hi</p>"}, {"splash.js", "start():\n"}});
  ASSERT_EQ(before.global_script_hashes.size(), 1u);
  ASSERT_EQ(after.global_script_hashes.size(), 1u);
  EXPECT_NE(before.global_script_hashes[0], after.global_script_hashes[0]);
  EXPECT_EQ(before.global_script_hashes[0], pack::script_hash_source("start();\n"));
}

TEST(PackPages, HashesScriptFilesGloballyAndInlineScriptsPerPage) {
  const auto packed = pack::pack_pages({{"index.html", "<script>a()</script><script src=x.js></script>"},
                                        {"splash.css", "body{}"},
                                        {"one.js", "1"},
                                        {"two.js", "2"}});
  EXPECT_EQ(packed.global_script_hashes,
            (std::vector<std::string>{pack::script_hash_source("1"), pack::script_hash_source("2")}));
  ASSERT_EQ(packed.pages.size(), 4u);
  EXPECT_EQ(packed.pages[0].key, "/index.html");
  EXPECT_EQ(packed.pages[0].inline_script_hashes, std::vector<std::string>{pack::script_hash_source("a()")});
  EXPECT_TRUE(packed.pages[1].inline_script_hashes.empty());
}

TEST(PackPages, CompressedBytesDecodeToTheFile) {
  const std::string page = "<!DOCTYPE html><title>GemLot</title>" + std::string(2000, 'x') + "Подключение";
  const auto packed = pack::pack_pages({{"index.html", page}});
  EXPECT_LT(packed.pages[0].brotli.size(), page.size());
  EXPECT_EQ(shell::brotli_decode(packed.pages[0].brotli, page.size()), page);
  EXPECT_FALSE(shell::brotli_decode(packed.pages[0].brotli, page.size() + 1));
}

struct InlineCase {
  const char* html;
  std::vector<std::string> scripts;
};

class InlineScripts : public testing::TestWithParam<InlineCase> {};

TEST_P(InlineScripts, FindsScriptElementsWithContent) {
  EXPECT_EQ(pack::inline_scripts(GetParam().html), GetParam().scripts) << GetParam().html;
}

INSTANTIATE_TEST_SUITE_P(Cases, InlineScripts,
                         testing::Values(InlineCase{"<p>no scripts</p>", {}},
                                         InlineCase{"<script src=\"splash.js\" defer></script>", {}},
                                         InlineCase{"<script>one()</script><SCRIPT type=module>\n two()\n</Script>",
                                                    {"one()", "\n two()\n"}},
                                         InlineCase{"<scripts>not one</scripts><script-x>nor this</script-x>", {}},
                                         InlineCase{"<script>unterminated", {}}));

}  // namespace
