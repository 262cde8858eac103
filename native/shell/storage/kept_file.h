#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "shell/core/blocking_pool.h"
#include "shell/core/result.h"
#include "shell/storage/whole_file.h"

namespace shell::storage {

// How a kept value is written to its file and read back. `read` is strict: a text that is not
// quite what `write` makes is nothing, never half a value.
template <typename T>
struct FileFormat {
  std::optional<T> (*read)(std::string_view text);
  std::string (*write)(const T& value);
};

// A value the program keeps from one run to the next in a file of its own in `folder` (the
// configuration folder). It is read once, when opened: a file that is missing, unreadable or
// not quite right gives `fallback` and stays as it is until the next write replaces it. Each
// change is written whole (whole_file.h) from the pool for blocking work, so the main thread
// never waits for the disk; what is on disk is always one change's value and, once the writes
// are done, the last one's. A write that fails is tried again with the next change and at
// flush(). Without a folder nothing is read or written. Any thread; copies share the value.
template <typename T>
class KeptFile {
 public:
  static KeptFile open(std::optional<std::filesystem::path> folder, std::string name, FileFormat<T> format,
                       T fallback = T{}) {
    auto state = std::make_shared<State>(std::move(folder), std::move(name), format, std::move(fallback));
    if (state->folder) {
      if (const auto text = read_whole_file(*state->folder / state->name))
        if (auto read = format.read(*text)) state->value = std::move(*read);
    }
    return KeptFile(std::move(state));
  }

  T value() const {
    return look([](const T& value) { return value; });
  }

  // What `read` answers of the value, without copying it.
  template <typename Read>
  auto look(Read&& read) const {
    std::lock_guard lock(state_->mutex);
    return read(std::as_const(state_->value));
  }

  // `edit` changes the value in place and answers whether it changed anything; a change is
  // written.
  template <typename Edit>
  void change(Edit&& edit) {
    {
      std::lock_guard lock(state_->mutex);
      if (!edit(state_->value)) return;
      state_->changed = true;
    }
    if (!state_->folder) return;
    run_blocking([state = state_] { (void)state->write(); });
  }

  // Writes now what no write has written yet: at exit, when a write still waiting in the pool
  // may not run before the process ends.
  Status flush() const { return state_->write(); }

 private:
  struct State {
    State(std::optional<std::filesystem::path> f, std::string n, FileFormat<T> fmt, T v)
        : folder(std::move(f)), name(std::move(n)), format(fmt), value(std::move(v)) {}

    // Whatever the value is when it runs: an older value is never written after a newer one.
    Status write() {
      if (!folder) return {};
      std::lock_guard writer(writing);
      std::string text;
      {
        std::lock_guard lock(mutex);
        if (!changed) return {};
        text = format.write(value);
        changed = false;
      }
      Status written = replace_file(*folder, name, text);
      if (!written) {
        std::lock_guard lock(mutex);
        changed = true;
      }
      return written;
    }

    const std::optional<std::filesystem::path> folder;
    const std::string name;
    const FileFormat<T> format;
    std::mutex mutex;  // guards `value` and `changed`
    T value;
    bool changed = false;  // since the file was last written or read
    std::mutex writing;    // one writer at a time
  };

  explicit KeptFile(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

}  // namespace shell::storage
