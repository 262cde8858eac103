#pragma once

// What the program keeps on disk, below every part that keeps something: whole files, read
// strictly and replaced in one step, in the user's configuration folder (config_folder.h). A
// value kept in a file of its own is a KeptFile (kept_file.h); a small setting, a Setting of
// the one settings file (settings.h).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/result.h"

namespace shell::storage {

// A file of ours is never larger than this: a larger one is treated as unreadable, not read.
inline constexpr std::size_t kMaxKeptFileSize = std::size_t{4} * 1024 * 1024;

// The whole content of `file`, or nothing when it cannot be opened or read, is not a regular
// file, or is larger than `limit` bytes.
std::optional<std::string> read_whole_file(const std::filesystem::path& file, std::size_t limit = kMaxKeptFileSize);

// Makes `directory` and its missing parents (mode 0777 less the umask), then replaces the
// file `name` in it with `contents`. The text goes to a new file beside it first, which is
// flushed to disk and then renamed over the old one: a failure at any step, a full disk or
// a crash mid-way leaves the old file as it was, never a cut-off one. A new file gets mode
// 0666 less the umask; a replaced one keeps its permission bits.
Status replace_file(const std::filesystem::path& directory, std::string_view name, std::string_view contents);

// Removes from `directory` the new files replace_file left behind when its process was cut off
// mid-way (a SIGKILL while it saved): those whose process is no longer running. A running
// copy's are its own. Says nothing; what cannot be removed stays.
void remove_abandoned_temporaries(const std::filesystem::path& directory);

}  // namespace shell::storage
