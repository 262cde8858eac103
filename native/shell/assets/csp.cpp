/*
 * Merges script hashes into a configured policy. The text is parsed into an ordered list of
 * directives, the hashes join the script-src entry, and the list is written out again. Blanks are
 * therefore normalised and empty directives vanish even when there are no hashes to add.
 */
#include "shell/assets/csp.h"

#include <algorithm>
#include <vector>

namespace shell {
namespace {

struct Directive {
  std::string name;
  std::vector<std::string> sources;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

std::vector<Directive> parse(std::string_view policy) {
  std::vector<Directive> directives;
  while (!policy.empty()) {
    const auto end = policy.find(';');
    // After the last semicolon end is npos, and substr then takes the whole remainder. The break
    // below must come before remove_prefix, because npos + 1 wraps to 0 and the loop would never
    // finish.
    auto words = split_words(policy.substr(0, end));
    if (!words.empty()) {
      Directive directive{std::move(words.front()), {}};
      directive.sources.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
      directives.push_back(std::move(directive));
    }
    if (end == std::string_view::npos) break;
    policy.remove_prefix(end + 1);
  }
  return directives;
}

void add_sources(std::vector<Directive>& directives, std::string_view name, std::span<const std::string_view> hashes) {
  // With no hashes the list stays as it was: a script-src created here would take over from
  // default-src for scripts.
  if (hashes.empty()) return;
  auto it = std::find_if(directives.begin(), directives.end(), [&](const Directive& d) { return d.name == name; });
  // insert may reallocate the vector, so the iterator it returns replaces the old one.
  if (it == directives.end()) it = directives.insert(directives.end(), Directive{std::string(name), {}});
  auto& sources = it->sources;
  if (std::find(sources.begin(), sources.end(), "'self'") == sources.end()) sources.emplace_back("'self'");
  for (auto hash : hashes) sources.emplace_back(hash);
}

}  // namespace

// For example, "img-src *;; default-src 'self'" with one hash H gives "img-src *; default-src
// 'self'; script-src 'self' H".
std::string compose_policy(std::string_view configured, std::span<const std::string_view> script_hashes) {
  auto directives = parse(configured);
  add_sources(directives, "script-src", script_hashes);

  std::string header;
  for (const auto& directive : directives) {
    if (!header.empty()) header += "; ";
    header += directive.name;
    for (const auto& source : directive.sources) (header += ' ') += source;
  }
  return header;
}

}  // namespace shell
