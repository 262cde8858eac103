#pragma once

#include <memory>
#include <string>

#include "shell/window/downloads/download_hook.h"
#include "shell/window/window_instance.h"

namespace shell::detail {

// Tells the user how a download they chose to save ended: saved at `path` (with a way to open
// its folder), or failed. Through the desktop's notifications, or a bar in the window when
// there are none.
void tell_download_saved(const std::weak_ptr<WindowInstance>& window, const DownloadTexts& texts,
                         const std::string& path);
void tell_download_failed(const std::weak_ptr<WindowInstance>& window, const DownloadTexts& texts,
                          const std::string& path);

}  // namespace shell::detail
