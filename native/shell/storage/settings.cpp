#include "shell/storage/settings.h"

namespace shell::storage {
namespace {

std::optional<nlohmann::json> read_members(std::string_view text) {
  auto members = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!members.is_object()) return std::nullopt;
  return members;
}

// A text a setting writes that is not UTF-8 goes to the file with replacement characters, not
// as a write that fails.
std::string write_members(const nlohmann::json& members) {
  return members.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Settings Settings::open(std::optional<std::filesystem::path> folder) {
  return Settings(KeptFile<nlohmann::json>::open(std::move(folder), std::string(kFileName),
                                                 {read_members, write_members}, nlohmann::json::object()));
}

}  // namespace shell::storage
