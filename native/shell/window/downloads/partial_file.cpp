#include "shell/window/downloads/partial_file.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "shell/window/downloads/file_name.h"

namespace shell {

Result<PartialFile> PartialFile::beside(const std::string& destination) {
  g_autofree gchar* parent = g_path_get_dirname(destination.c_str());
  g_autofree gchar* name = g_path_get_basename(destination.c_str());
  // Shortened, so that a name at the length limit still leaves room for the rest.
  const std::string hidden = "." + std::string(utf8_prefix(name, kMaxFileNameBytes)) + ".XXXXXX.part";
  g_autofree gchar* folder = g_build_filename(parent, hidden.c_str(), nullptr);
  if (!g_mkdtemp_full(folder, 0700)) return fail(std::string(parent) + ": " + std::strerror(errno));
  g_autofree gchar* path = g_build_filename(folder, name, nullptr);
  return PartialFile(folder, path, destination);
}

PartialFile::PartialFile(std::string folder, std::string path, std::string destination)
    : folder_(std::move(folder)), path_(std::move(path)), destination_(std::move(destination)) {}

PartialFile::PartialFile(PartialFile&& other) noexcept
    : folder_(std::exchange(other.folder_, {})),
      path_(std::move(other.path_)),
      destination_(std::move(other.destination_)) {}

PartialFile& PartialFile::operator=(PartialFile&& other) noexcept {
  if (this != &other) {
    discard();
    folder_ = std::exchange(other.folder_, {});
    path_ = std::move(other.path_);
    destination_ = std::move(other.destination_);
  }
  return *this;
}

PartialFile::~PartialFile() { discard(); }

Status PartialFile::commit() {
  if (folder_.empty()) return fail(destination_ + ": already gone");
  if (g_rename(path_.c_str(), destination_.c_str()) != 0) {
    const int error = errno;
    discard();
    return fail(destination_ + ": " + std::strerror(error));
  }
  g_rmdir(folder_.c_str());
  folder_.clear();
  return {};
}

void PartialFile::discard() {
  if (folder_.empty()) return;
  g_unlink(path_.c_str());
  // The writer may keep files of its own there (WebKit writes beside the path, and renames
  // into it once done), and removes them only once it has stopped, which may be after this.
  if (GDir* dir = g_dir_open(folder_.c_str(), 0, nullptr)) {
    while (const gchar* entry = g_dir_read_name(dir)) {
      g_autofree gchar* path = g_build_filename(folder_.c_str(), entry, nullptr);
      g_unlink(path);
    }
    g_dir_close(dir);
  }
  g_rmdir(folder_.c_str());
  folder_.clear();
}

}  // namespace shell
