#pragma once

#include <span>
#include <string>
#include <string_view>

namespace shell {

// Composes the Content-Security-Policy header of an HTML answer from the configured policy and
// the hashes of the page's scripts, which go to script-src. A script-src that gains sources
// gets 'self' first (unless present) so that adding a hash never narrows what the policy
// allowed through default-src; directives keep their order and a missing one is appended.
std::string compose_policy(std::string_view configured, std::span<const std::string_view> script_hashes);

}  // namespace shell
