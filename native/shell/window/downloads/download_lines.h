#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/window/downloads/download_hook.h"

namespace shell {

// A size as a person reads it, in the words of `texts`: whole bytes below 1000 ("512 B"), then
// one decimal in the largest power of 1000 that leaves at least 1 ("3.2 MB"), rounded.
std::string size_text(std::uint64_t bytes, const DownloadTexts& texts);

// How much of a download has arrived: "3.2 MB of 20.0 MB", or "3.2 MB" while the whole size is
// not known.
std::string progress_text(std::uint64_t received, std::optional<std::uint64_t> total, const DownloadTexts& texts);

// The lines of a window's bar of running downloads: one for each download that has run long
// enough to be worth watching (the window says when, by revealing it), in the order the
// downloads started, until it ends. A download that ends before it is revealed never has one.
class DownloadLines {
 public:
  using Id = std::uint64_t;

  struct Line {
    Id id = 0;
    std::string name;
    std::uint64_t received = 0;
    std::optional<std::uint64_t> total;  // none while the size is not known
    bool revealed = false;

    // How much of the whole has arrived, from 0 to 1; none while the size is not known.
    std::optional<double> fraction() const;
  };

  // A download under way, saving to a file called `name`. Hidden until revealed.
  Id add(std::string name);
  // From now on it has a line, if it is still under way.
  void reveal(Id id);
  void progress(Id id, std::uint64_t received, std::optional<std::uint64_t> total);
  // It has ended, whichever way: its line goes.
  void remove(Id id);

  // The lines to show, in the order their downloads started. None: no bar.
  std::vector<Line> shown() const;

 private:
  Line* find(Id id);

  std::vector<Line> lines_;  // every download under way, in the order added
  Id next_ = 1;
};

}  // namespace shell
