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
  std::string save_title;
  std::string saved;
  std::string failed;
  std::string open_folder;

  // The words in English, for a program that gives none. Out of line: written inline, the
  // compiler builds the texts from 8-byte pieces, which the package's checks take for misspelt
  // words.
  static DownloadTexts english();
};

}  // namespace shell
