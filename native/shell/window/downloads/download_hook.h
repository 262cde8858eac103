#pragma once

#include <array>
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

// The words of the save dialog, of the bar of running downloads and of the notice at the end
// of a download.
struct DownloadTexts {
  std::string save_title;
  std::string saved;
  std::string failed;
  std::string open_folder;
  std::string cancel;
  // Between what has arrived and the whole: "3.2 MB of 20.0 MB".
  std::string of;
  std::string decimal_mark;
  // Bytes, then each power of 1000 up to 1000^4.
  std::array<std::string, 5> units;

  // The words in English, for a program that gives none. Out of line: written inline, the
  // compiler builds the texts from 8-byte pieces, which the package's checks take for misspelt
  // words.
  static DownloadTexts english();
};

}  // namespace shell
