#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace config {

// A configuration mistake; the message names where it is ("windows[0].minWidth: ...").
struct ConfigError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads one JSON object of the configuration strictly: every key the reader asks for must be
// present (null stands for "not set" where a key allows it), and `finish` refuses any key
// nobody asked for, so a typo fails the build instead of being ignored.
class JsonObject {
 public:
  JsonObject(const nlohmann::json& value, std::string path);

  std::string path_of(const std::string& key) const;

  std::string string(const std::string& key);
  std::optional<std::string> optional_string(const std::string& key);
  bool boolean(const std::string& key);
  std::optional<bool> optional_boolean(const std::string& key);
  int positive_int(const std::string& key);
  std::optional<int> optional_int(const std::string& key);
  std::optional<int> optional_positive_int(const std::string& key);
  JsonObject object(const std::string& key);
  const nlohmann::json& array(const std::string& key);

  [[noreturn]] void fail(const std::string& key, const std::string& problem) const;
  void finish() const;

 private:
  const nlohmann::json& take(const std::string& key);

  const nlohmann::json& value_;
  std::string path_;
  std::set<std::string> taken_;
};

}  // namespace config
