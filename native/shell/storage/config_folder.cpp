#include "shell/storage/config_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace shell::storage {
namespace {

// $HOME first, as every desktop program does; the password database when it is unset.
std::optional<std::filesystem::path> home_directory(const EnvLookup& env) {
  if (const auto home = env("HOME"); home && !home->empty()) return std::filesystem::path(*home);

  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
      !*found->pw_dir)
    return std::nullopt;
  return std::filesystem::path(found->pw_dir);
}

}  // namespace

std::optional<std::string_view> process_env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string_view(value);
}

std::optional<std::filesystem::path> config_folder(std::string_view identifier, const EnvLookup& env) {
  // The XDG base-directory rules: a relative value is invalid and must be ignored.
  if (const auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty() && xdg->front() == '/')
    return std::filesystem::path(*xdg) / identifier;
  const auto home = home_directory(env);
  if (!home) return std::nullopt;
  return *home / ".config" / identifier;
}

}  // namespace shell::storage
