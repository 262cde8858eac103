#pragma once

#include <string>

namespace shell {

// A download about to start, as the window's download hook is asked about it.
struct DownloadStart {
  std::string url;
  // A click started it, not a script, a redirect or a frame by itself.
  bool by_user = false;
};

// Ask: the user chooses where to save it. Refuse: it ends before anything is written.
enum class DownloadAnswer { Ask, Refuse };

// The words of the save dialog and of the notice at the end of a download.
struct DownloadTexts {
  std::string save_title = "Save File";
  std::string saved = "Download complete";
  std::string failed = "Download failed";
  std::string open_folder = "Open Folder";
};

}  // namespace shell
