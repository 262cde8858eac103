#pragma once

#include <functional>
#include <string>

namespace shell {

class WindowHandle;

// What the program attaches to a window's web view when it builds the window. Each hook is
// called on the main thread and lives as long as the web view.
struct WebViewHooks {
  // The document title changed; `title` is empty when the page has none.
  std::function<void(const WindowHandle&, const std::string& title)> title_changed;
};

}  // namespace shell
