// When the program turns WebKit's DMA-BUF renderer off: only without a render node, and never
// over the user's own setting.

#include "shell/window/webkit_renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

TEST(WebkitRenderer, OffOnlyWithoutARenderNodeAndWithoutTheUsersSetting) {
  struct Case {
    bool render_node;
    const char* user_value;
    const char* expected;
  };
  const Case cases[] = {
      {false, nullptr, "1"},    // no GPU, nothing set: the renderer goes off
      {true, nullptr, nullptr},  // a GPU: WebKit's default stands
      {false, "0", nullptr},     // the user wants the DMA-BUF renderer: it stays on
      {false, "1", nullptr},     // already off: nothing to do
      {false, "", nullptr},      // set, if empty, by the user: left alone
      {true, "1", nullptr},
  };
  for (const auto& c : cases) {
    const char* got = shell::dmabuf_renderer_setting(c.render_node, c.user_value);
    EXPECT_STREQ(got, c.expected) << "render node " << c.render_node << ", user value "
                                  << (c.user_value ? c.user_value : "(unset)");
  }
}

TEST(WebkitRenderer, ARenderNodeIsARenderDEntry) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("qiro-dri-" + std::to_string(getpid()));
  fs::remove_all(root);
  struct Case {
    const char* name;
    std::vector<const char*> entries;
    bool expected;
  };
  const Case cases[] = {
      {"empty", {}, false},
      {"a card only", {"card0"}, false},
      {"a card and its render node", {"card0", "renderD128"}, true},
      {"a folder of paths to nodes", {"by-path"}, false},
  };
  for (const auto& c : cases) {
    const fs::path folder = root / c.name;
    fs::create_directories(folder);
    for (const char* entry : c.entries) std::ofstream(folder / entry).put('\0');
    EXPECT_EQ(shell::has_render_node(folder.string()), c.expected) << c.name;
  }
  EXPECT_FALSE(shell::has_render_node((root / "missing").string()));
  fs::remove_all(root);
}

}  // namespace
