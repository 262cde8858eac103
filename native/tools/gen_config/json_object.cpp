/*
 * Reads configuration values by type while keeping a record of the keys asked for. The typed
 * getters go through take, which requires the key and records it, and finish compares that record
 * with the object's own keys. Call finish after the last read, and on each nested reader too,
 * since a parent records only the nested object's key. Readers and the arrays they return refer
 * into the parsed document, which must outlive them.
 */
#include "tools/gen_config/json_object.h"

#include <limits>

namespace config {

JsonObject::JsonObject(const nlohmann::json& value, std::string path) : value_(value), path_(std::move(path)) {
  if (!value_.is_object()) throw ConfigError((path_.empty() ? "configuration" : path_) + ": expected an object");
}

// With path windows[0] and key width this gives windows[0].width; at the root, where the path is
// empty, it is the key alone.
std::string JsonObject::path_of(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

void JsonObject::fail(const std::string& key, const std::string& problem) const {
  throw ConfigError(path_of(key) + ": " + problem);
}

const nlohmann::json& JsonObject::take(const std::string& key) {
  const auto it = value_.find(key);
  if (it == value_.end()) fail(key, "missing (write null when it is not set)");
  taken_.insert(key);
  return *it;
}

std::string JsonObject::string(const std::string& key) {
  const auto& v = take(key);
  if (!v.is_string()) fail(key, "expected a string");
  return v.get<std::string>();
}

std::optional<std::string> JsonObject::optional_string(const std::string& key) {
  if (take(key).is_null()) return std::nullopt;
  // This takes the key a second time, which is harmless because the record is a set.
  return string(key);
}

bool JsonObject::boolean(const std::string& key) {
  const auto& v = take(key);
  if (!v.is_boolean()) fail(key, "expected true or false");
  return v.get<bool>();
}

std::optional<bool> JsonObject::optional_boolean(const std::string& key) {
  if (take(key).is_null()) return std::nullopt;
  return boolean(key);
}

std::optional<int> JsonObject::optional_int(const std::string& key) {
  const auto& v = take(key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_number_integer()) fail(key, "expected an integer");
  // Read wide and checked before narrowing, so 3000000000 is refused instead of turning into
  // another int.
  const auto n = v.get<long long>();
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) fail(key, "out of range");
  return static_cast<int>(n);
}

std::optional<int> JsonObject::optional_positive_int(const std::string& key) {
  const auto n = optional_int(key);
  if (n && *n <= 0) fail(key, "expected a positive integer");
  return n;
}

int JsonObject::positive_int(const std::string& key) {
  const auto n = optional_positive_int(key);
  // Null passes the optional reader and is refused here; fail never returns, so the dereference
  // below has a value.
  if (!n) fail(key, "expected a positive integer");
  return *n;
}

JsonObject JsonObject::object(const std::string& key) { return JsonObject(take(key), path_of(key)); }

const nlohmann::json& JsonObject::array(const std::string& key) {
  const auto& v = take(key);
  if (!v.is_array()) fail(key, "expected an array");
  return v;
}

void JsonObject::finish() const {
  for (const auto& [key, unused] : value_.items())
    if (!taken_.count(key)) fail(key, "unknown setting");
}

}  // namespace config
