#include "src/lib/page_commands.h"

#include <nlohmann/json.hpp>

#include "shell/core/blocking_pool.h"
#include "src/site/reachability.h"
#include "src/site/site_url.h"

namespace qiro {

bool handle_page_command(shell::Invocation& invocation) {
  if (invocation.command == "check_site") {
    shell::run_blocking([reply = std::move(invocation.reply)]() mutable {
      bool reachable = false;
      try {
        reachable = site::is_reachable();
      } catch (...) {
        // A probe that fails to finish counts as unreachable.
      }
      reply.json(reachable ? "true" : "false");
    });
    return true;
  }
  if (invocation.command == "site_url") {
    invocation.reply.json(nlohmann::json(site::SITE_URL->href()).dump());
    return true;
  }
  return false;
}

}  // namespace qiro
