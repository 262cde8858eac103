#pragma once

#include <span>
#include <string>
#include <string_view>

namespace shell {

// Sources the shell adds to a page's policy: hashes of its scripts and styles, and the
// nonces it put in place of nonce placeholders.
struct PolicyAdditions {
  std::span<const std::string_view> script_nonces;
  std::span<const std::string_view> script_hashes;
  std::span<const std::string_view> style_nonces;
  std::span<const std::string_view> style_hashes;
};

// Composes the Content-Security-Policy header of an HTML answer from the configured policy.
// A directive that gains sources gets 'self' first (unless present) so that adding a hash
// never narrows what the policy allowed through default-src; directives keep their order and
// a missing one is appended.
std::string compose_policy(std::string_view configured, const PolicyAdditions& additions);

}  // namespace shell
