#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace shell::zoom_level {

// Each window's page zoom, by window label.
using ZoomLevels = std::map<std::string, double>;

// The file's text: a JSON object of levels by label, two-space indents; "{}" for none.
std::string write_zoom_levels(const ZoomLevels& levels);

// The levels of a file's text, or nothing when any part of it is not a zoom file: the whole
// text one JSON object, every member a label given once with a number from the lowest zoom
// to the highest (shell/window/zoom.h). A file that is not quite right is no file at all.
std::optional<ZoomLevels> read_zoom_levels(std::string_view text);

}  // namespace shell::zoom_level
