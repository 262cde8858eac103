#include "shell/storage/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <system_error>

namespace shell::storage {
namespace {

std::string describe(std::string_view what, const std::filesystem::path& path, int error) {
  return std::string(what) + " " + path.string() + ": " + std::generic_category().message(error);
}

// Closes the descriptor on every path out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, so that a failing close (a deferred write error on some file systems) is seen.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

Status make_directories(const std::filesystem::path& directory) {
  std::filesystem::path partial;
  for (const auto& part : directory) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0777) == 0) continue;
    const int error = errno;
    struct stat info {};
    if (error == EEXIST && ::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    return fail(describe("couldn't create", partial, error == EEXIST ? ENOTDIR : error));
  }
  return {};
}

Status write_all(int fd, std::string_view contents, const std::filesystem::path& path) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(describe("couldn't write", path, errno));
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

constexpr std::string_view kTemporarySuffix = ".tmp";

// The process that made `name`, a new file beside a target ("<target>.<pid>.<n>.tmp", the
// target one of our hidden files); none when it is no such file.
std::optional<pid_t> temporary_owner(std::string_view name) {
  if (name.size() < 2 || name.front() != '.' || !name.ends_with(kTemporarySuffix)) return std::nullopt;
  name.remove_suffix(kTemporarySuffix.size());
  const auto counter_dot = name.rfind('.');
  if (counter_dot == std::string_view::npos) return std::nullopt;
  const std::string_view counter = name.substr(counter_dot + 1);
  name = name.substr(0, counter_dot);
  const auto pid_dot = name.rfind('.');
  if (pid_dot == std::string_view::npos || pid_dot == 0) return std::nullopt;
  const std::string_view pid_text = name.substr(pid_dot + 1);
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(counter) || !digits(pid_text)) return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
  if (error != std::errc{} || end != pid_text.data() + pid_text.size() || pid <= 0) return std::nullopt;
  return pid;
}

// A fresh file beside the target, created exclusively so two savers never share one.
Result<std::filesystem::path> create_temporary(const std::filesystem::path& target, int& fd_out) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = target;
    candidate += "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_out = fd;
      return candidate;
    }
    if (errno != EEXIST) return fail(describe("couldn't create", candidate, errno));
  }
  return fail(describe("couldn't create a temporary file for", target, EEXIST));
}

Status write_temporary(int fd, const std::filesystem::path& temporary, const std::filesystem::path& target,
                       std::string_view contents) {
  // The old file's permission bits carry over, as they would with an overwrite in place.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
    return fail(describe("couldn't set the mode of", temporary, errno));
  if (Status written = write_all(fd, contents, temporary); !written.has_value()) return written;
  // On disk before the rename, or a crash could leave the new name on empty content.
  if (::fsync(fd) != 0) return fail(describe("couldn't flush", temporary, errno));
  return {};
}

void sync_directory(const std::filesystem::path& directory) {
  const FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) (void)::fsync(fd.get());  // the file is whole either way; this only makes the rename last
}

}  // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& file, std::size_t limit) {
  // O_NONBLOCK: opening a pipe that nobody writes to would wait for a writer forever. It
  // changes nothing for the regular file, the only kind read.
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string contents;
  std::array<char, 8192> buffer;
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) return contents;
    if (contents.size() + static_cast<std::size_t>(got) > limit) return std::nullopt;
    contents.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

Status replace_file(const std::filesystem::path& directory, std::string_view name, std::string_view contents) {
  if (Status made = make_directories(directory); !made.has_value()) return made;
  const std::filesystem::path target = directory / name;

  int raw_fd = -1;
  auto temporary = create_temporary(target, raw_fd);
  if (!temporary.has_value()) return fail(temporary.error().message);
  FileDescriptor fd(raw_fd);

  Status status = write_temporary(fd.get(), temporary.value(), target, contents);
  const int closed = fd.close();
  const int close_error = errno;
  if (closed != 0 && status.has_value()) status = fail(describe("couldn't write", temporary.value(), close_error));
  if (status.has_value() && ::rename(temporary.value().c_str(), target.c_str()) != 0)
    status = fail(describe("couldn't replace", target, errno));
  if (!status.has_value()) {
    ::unlink(temporary.value().c_str());
    return status;
  }
  sync_directory(directory);
  return {};
}

void remove_abandoned_temporaries(const std::filesystem::path& directory) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const auto owner = temporary_owner(it->path().filename().native());
    std::error_code ignored;
    if (!owner || !it->is_regular_file(ignored)) continue;
    // A process that is gone (ESRCH) cannot come back to its file; any other answer, even a
    // refusal, is a running process.
    if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;
    std::filesystem::remove(it->path(), ignored);
  }
}

}  // namespace shell::storage
