#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "shell/window/downloads/downloads_bar.h"
#include "shell/window/window_instance.h"

namespace shell::detail {

struct Transfer;

// Takes a download the window's hook let ask through to its end: the save dialog, WebKit
// writing into a partial file beside the chosen path, the file renamed into place once whole
// (removed otherwise), its line in the window's `bar` while it runs, and the notice of how it
// ended. The transfer lives as long as the download has WebKit's attention.
std::shared_ptr<Transfer> follow_download(const std::shared_ptr<WindowInstance>& window, WebKitDownload* download,
                                          std::shared_ptr<DownloadsBar> bar);

// Cancels a transfer that has not ended and removes its partial file at once: the user's
// Cancel, or the window going. The destination stays as it was, and nothing tells of the end.
void abandon(Transfer& transfer);

}  // namespace shell::detail
