#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/result.h"

namespace shell::window_state {

// A state file larger than this is not ours: it is treated as unreadable rather than read.
inline constexpr std::size_t kMaxStateFileSize = 4 * 1024 * 1024;

// The whole content of `file`, or nothing when it cannot be opened or read, is not a regular
// file, or is larger than `limit` bytes.
std::optional<std::string> read_small_file(const std::filesystem::path& file, std::size_t limit = kMaxStateFileSize);

// Makes `directory` and its missing parents (mode 0777 less the umask), then replaces the
// file `name` in it with `contents`. The text goes to a new file beside it first, which is
// flushed to disk and then renamed over the old one: a failure at any step, a full disk or
// a crash mid-way leaves the old file as it was, never a cut-off one. A new file gets mode
// 0666 less the umask; a replaced one keeps its permission bits.
Status replace_file(const std::filesystem::path& directory, std::string_view name, std::string_view contents);

}  // namespace shell::window_state
