/*
 * Looks for a GPU render node and, when there is none, sets the environment variable that switches
 * WebKit's renderer.
 */
#include "shell/window/webkit_renderer.h"

#include <dirent.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace shell {
namespace {

constexpr const char* kVariable = "WEBKIT_DISABLE_DMABUF_RENDERER";

}  // namespace

bool has_render_node(std::string_view dri_folder) {
  DIR* folder = opendir(std::string(dri_folder).c_str());
  // A folder that cannot be opened counts as having no node.
  if (!folder) return false;
  bool found = false;
  while (const dirent* entry = readdir(folder)) {
    if (std::strncmp(entry->d_name, "renderD", 7) == 0) {
      found = true;
      break;
    }
  }
  closedir(folder);
  return found;
}

// Only the pointer is tested, so an empty value still counts as the user's.
const char* dmabuf_renderer_setting(bool render_node, const char* user_value) {
  if (render_node || user_value) return nullptr;
  return "1";
}

void choose_webkit_renderer() {
  if (const char* value = dmabuf_renderer_setting(has_render_node(), std::getenv(kVariable)))
    setenv(kVariable, value, 0);
}

}  // namespace shell
