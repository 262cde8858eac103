/*
 * Answers read-only questions about the application from its compiled-in identity and a few
 * constants.
 */
#include "commands/core_commands.h"
#include "commands/families.h"

namespace shell::core_commands {

std::optional<nlohmann::json> app_family(const AppHandle& app, std::string_view name) {
  const auto& identity = app.context().config->identity;
  // The view is copied into a string, so the JSON value owns its text; nullopt at the end marks an
  // unknown name.
  if (name == "name") return std::string(identity.product_name);
  if (name == "version") return std::string(identity.version);
  if (name == "identifier") return std::string(identity.identifier);
  if (name == "shell_version") return std::string(kShellVersion);
  if (name == "supports_multiple_windows") return true;
  return std::nullopt;
}

}  // namespace shell::core_commands
