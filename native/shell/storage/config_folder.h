#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace shell::storage {

// Reads an environment variable; nothing when it is unset.
using EnvLookup = std::function<std::optional<std::string_view>(const char* name)>;

std::optional<std::string_view> process_env(const char* name);

// The user's configuration folder for the application `identifier`: under XDG_CONFIG_HOME
// when that is an absolute path, else under ~/.config. Nothing when neither can be had.
std::optional<std::filesystem::path> config_folder(std::string_view identifier, const EnvLookup& env = process_env);

}  // namespace shell::storage
