#include "shell/page_calls/core_commands/core_commands.h"
#include "shell/page_calls/core_commands/families.h"

namespace shell::core_commands {

std::optional<nlohmann::json> app_family(const Identity& identity, std::string_view name) {
  if (name == "name") return std::string(identity.product_name);
  if (name == "version") return std::string(identity.version);
  if (name == "identifier") return std::string(identity.identifier);
  if (name == "shell_version") return std::string(kShellVersion);
  if (name == "supports_multiple_windows") return true;
  return std::nullopt;
}

}  // namespace shell::core_commands
