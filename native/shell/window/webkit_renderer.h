#pragma once

#include <string_view>

namespace shell {

// WebKitGTK draws composited pages into DMA-BUF buffers by default. Without a GPU render node
// Mesa's software rasteriser does that work: the first composited frame of every page waits for
// its shaders to compile, and the buffers cost the web process memory. WebKit's other renderer
// reaches the screen sooner there, with less memory, at the same frame rates (README, "Latest
// measurements").
//
// Turns the DMA-BUF renderer off (WEBKIT_DISABLE_DMABUF_RENDERER=1, which WebKit's helper
// processes inherit) when no render node exists and the variable is not set already: a value
// the user set always stands. Call before any other thread runs (it changes the environment)
// and before the web context exists.
void choose_webkit_renderer();

// Whether `dri_folder` holds a render node (a renderD* entry).
bool has_render_node(std::string_view dri_folder = "/dev/dri");

// The value to give WEBKIT_DISABLE_DMABUF_RENDERER: "1" without a render node when the user
// set nothing, nullptr (leave it alone) otherwise.
const char* dmabuf_renderer_setting(bool render_node, const char* user_value);

}  // namespace shell
