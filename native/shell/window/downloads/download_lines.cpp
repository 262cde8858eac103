/*
 * Formats byte counts for display and keeps the list of downloads under way. Ids come from a
 * counter and are not reused, so a reveal, progress or remove that arrives after its download has
 * ended finds no line and changes nothing.
 */
#include "shell/window/downloads/download_lines.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace shell {

std::string size_text(std::uint64_t bytes, const DownloadTexts& texts) {
  if (bytes < 1000) return std::to_string(bytes) + " " + texts.units[0];
  // In tenths of the unit, rounded half up; a value that rounds to 1000 takes the next unit
  // (999 950 bytes are "1.0 MB", not "1000.0 kB").
  std::uint64_t tenth = 100;  // a tenth of a kilobyte
  std::size_t unit = 1;
  std::uint64_t tenths = 0;
  for (;; tenth *= 1000, ++unit) {
    // Each pass rounds from the original bytes, not from the previous unit's rounded figure: 3 249
    // 999 bytes are 32 500 tenths of a kB, then 32 tenths of a MB, "3.2 MB"; rounding twice would
    // give "3.3 MB".
    tenths = bytes / tenth + (bytes % tenth >= tenth / 2 ? 1 : 0);
    // The last unit has no successor, so its figure may pass 1000.
    if (tenths < 10000 || unit + 1 == texts.units.size()) break;
  }
  return std::to_string(tenths / 10) + texts.decimal_mark + std::to_string(tenths % 10) + " " + texts.units[unit];
}

std::string progress_text(std::uint64_t received, std::optional<std::uint64_t> total, const DownloadTexts& texts) {
  std::string text = size_text(received, texts);
  if (total) text += " " + texts.of + " " + size_text(*total, texts);
  return text;
}

std::optional<double> DownloadLines::Line::fraction() const {
  if (!total) return std::nullopt;
  // An empty file counts as complete, which also keeps zero out of the division below.
  if (*total == 0 || received >= *total) return 1.0;
  return static_cast<double>(received) / static_cast<double>(*total);
}

DownloadLines::Id DownloadLines::add(std::string name) {
  const Id id = next_++;
  lines_.push_back(Line{id, std::move(name), 0, std::nullopt, false});
  return id;
}

// The pointer leads into the vector, so it holds only until the next add or remove.
DownloadLines::Line* DownloadLines::find(Id id) {
  const auto found = std::find_if(lines_.begin(), lines_.end(), [id](const Line& line) { return line.id == id; });
  return found == lines_.end() ? nullptr : &*found;
}

void DownloadLines::reveal(Id id) {
  if (Line* line = find(id)) line->revealed = true;
}

void DownloadLines::progress(Id id, std::uint64_t received, std::optional<std::uint64_t> total) {
  Line* line = find(id);
  if (!line) return;
  line->received = received;
  line->total = total;
}

void DownloadLines::remove(Id id) {
  std::erase_if(lines_, [id](const Line& line) { return line.id == id; });
}

std::vector<DownloadLines::Line> DownloadLines::shown() const {
  std::vector<Line> shown;
  std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(shown), [](const Line& line) { return line.revealed; });
  return shown;
}

}  // namespace shell
