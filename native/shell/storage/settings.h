#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/result.h"
#include "shell/storage/kept_file.h"

namespace shell::storage {

// One small value the program keeps in its settings file: a member of the file's JSON object.
// A new one is a key, a fallback and a reader (and a writer), declared where it is used.
template <typename T>
struct Setting {
  std::string_view key;
  T fallback;
  // The member's value; nothing when the member is not one of this setting's values.
  std::optional<T> (*read)(const nlohmann::json& member);
  nlohmann::json (*write)(const T& value);
};

namespace detail {
inline std::optional<bool> read_flag(const nlohmann::json& member) {
  if (!member.is_boolean()) return std::nullopt;
  return member.get<bool>();
}
inline nlohmann::json write_flag(const bool& value) { return value; }
}  // namespace detail

// A yes-or-no setting, kept as a JSON boolean.
constexpr Setting<bool> flag(std::string_view key, bool fallback) {
  return {key, fallback, detail::read_flag, detail::write_flag};
}

// The program's settings, in one file of the configuration folder: a JSON object with a member
// for each setting that was ever set. A setting whose member is missing or does not read (a
// hand edit gone wrong, another version's value) reads as its fallback, and a member no
// setting here knows is kept as it is; a file that is no JSON object at all counts as empty
// and goes with the next set(). Any thread.
class Settings {
 public:
  static constexpr std::string_view kFileName = ".settings.json";

  static Settings open(std::optional<std::filesystem::path> folder);

  template <typename T>
  T get(const Setting<T>& setting) const {
    const nlohmann::json members = file_.value();
    const auto found = members.find(std::string(setting.key));
    if (found == members.end()) return setting.fallback;
    return setting.read(*found).value_or(setting.fallback);
  }

  // Kept at once, and written from the pool for blocking work (kept_file.h).
  template <typename T>
  void set(const Setting<T>& setting, const T& value) {
    nlohmann::json member = setting.write(value);
    file_.change([&](nlohmann::json& members) {
      auto& slot = members[std::string(setting.key)];
      if (slot == member) return false;
      slot = std::move(member);
      return true;
    });
  }

  Status flush() const { return file_.flush(); }

 private:
  explicit Settings(KeptFile<nlohmann::json> file) : file_(std::move(file)) {}

  KeptFile<nlohmann::json> file_;
};

}  // namespace shell::storage
