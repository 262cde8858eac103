#include "src/app/page_commands.h"

#include <nlohmann/json.hpp>

#include "shell/core/blocking_pool.h"
#include "src/app/app_context.h"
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

void check_site(shell::Invocation& invocation) {
  shell::run_blocking([reply = std::move(invocation.reply)]() mutable {
    bool reachable = site::first_check().take_reachable();
    if (!reachable) {
      try {
        reachable = probe_site();
      } catch (...) {
        // A probe that fails to finish counts as unreachable.
      }
    }
    reply.json(reachable ? "true" : "false");
  });
}

void site_page(shell::Invocation& invocation) { invocation.reply.json(site_page_answer(invocation.args_json)); }

void site_url(shell::Invocation& invocation) { invocation.reply.json(nlohmann::json(site::SITE_URL->href()).dump()); }

struct PageCommand {
  std::string_view name;
  void (*run)(shell::Invocation&);
};

constexpr PageCommand kPageCommands[] = {
    {"check_site", check_site},
    {"site_page", site_page},
    {"site_url", site_url},
};

}  // namespace

bool probe_site() { return site::is_reachable(app_context().config->web_context.proxy_url); }

bool handle_page_command(shell::Invocation& invocation) {
  for (const auto& command : kPageCommands) {
    if (command.name != invocation.command) continue;
    command.run(invocation);
    return true;
  }
  return false;
}

std::vector<std::string_view> page_command_names() {
  std::vector<std::string_view> names;
  for (const auto& command : kPageCommands) names.push_back(command.name);
  return names;
}

}  // namespace qiro
