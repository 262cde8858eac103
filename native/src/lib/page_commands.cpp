#include "src/lib/page_commands.h"

#include <nlohmann/json.hpp>

#include "shell/core/blocking_pool.h"
#include "src/navigation/classify.h"
#include "src/site/first_check.h"
#include "src/site/reachability.h"
#include "src/site/site_url.h"

namespace qiro {

namespace {

// `{"address": text}` → the address as this program writes it, when it is a page of the site
// the window may show; null for anything else, a malformed call included.
std::string site_page_answer(const std::string& args_json) {
  const auto args = nlohmann::json::parse(args_json, nullptr, /*allow_exceptions=*/false);
  if (!args.is_object() || !args.contains("address") || !args["address"].is_string()) return "null";
  const auto address = url::parse(args["address"].get<std::string>());
  if (!address || navigation::classify(*address, *site::SITE_URL) != navigation::NavigationVerdict::Site) return "null";
  return nlohmann::json(address->href()).dump();
}

}  // namespace

bool handle_page_command(shell::Invocation& invocation) {
  if (invocation.command == "check_site") {
    shell::run_blocking([reply = std::move(invocation.reply)]() mutable {
      bool reachable = site::first_check().take_reachable();
      if (!reachable) {
        try {
          reachable = site::is_reachable();
        } catch (...) {
          // A probe that fails to finish counts as unreachable.
        }
      }
      reply.json(reachable ? "true" : "false");
    });
    return true;
  }
  if (invocation.command == "site_page") {
    invocation.reply.json(site_page_answer(invocation.args_json));
    return true;
  }
  if (invocation.command == "site_url") {
    invocation.reply.json(nlohmann::json(site::SITE_URL->href()).dump());
    return true;
  }
  return false;
}

}  // namespace qiro
