/*
 * Picks the grants that let a page call through: a fitting denied grant ends the search with
 * nothing, otherwise the allowed grants are filtered by context and label.
 */
#include "shell/access/access_check.h"

#include "shell/access/glob.h"

namespace shell {
namespace {

bool context_matches(const Grant& grant, const CallerInfo& caller) {
  if (grant.context != caller.context) return false;
  if (grant.context == CallContext::Remote) return glob_match(grant.remote_url_pattern, caller.document_url);
  return true;
}

bool any_matches(std::span<const std::string_view> patterns, std::string_view label) {
  // An empty pattern list matches no label.
  for (auto pattern : patterns)
    if (glob_match(pattern, label)) return true;
  return false;
}

bool labels_match(const Grant& grant, const CallerInfo& caller) {
  return any_matches(grant.webviews, caller.webview_label) || any_matches(grant.windows, caller.window_label);
}

}  // namespace

std::vector<const Grant*> matching_grants(const AccessTables& tables, const CallerInfo& caller) {
  // Labels are not consulted here, so a denied grant whose context fits refuses the command in
  // every window.
  if (const auto* denied = tables.find_denied(caller.command))
    for (const auto& grant : denied->grants)
      if (context_matches(grant, caller)) return {};

  // The pointers aim at the table's own grants and must not outlive them.
  std::vector<const Grant*> kept;
  if (const auto* allowed = tables.find_allowed(caller.command))
    for (const auto& grant : allowed->grants)
      if (context_matches(grant, caller) && labels_match(grant, caller)) kept.push_back(&grant);
  return kept;
}

}  // namespace shell
