#include "shell/access/glob.h"

#include <cstddef>

namespace shell {
namespace {

// Matches one "[...]" set at pattern[at] against c. On return `at` is past the set. A set
// without its closing "]" is taken as a literal "[".
bool match_set(std::string_view pattern, std::size_t& at, char c, bool& well_formed) {
  std::size_t i = at + 1;
  bool negate = false;
  if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) {
    negate = true;
    ++i;
  }
  bool matched = false;
  bool first = true;
  while (i < pattern.size() && (pattern[i] != ']' || first)) {
    first = false;
    char low = pattern[i];
    if (low == '\\' && i + 1 < pattern.size()) low = pattern[++i];
    char high = low;
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      high = pattern[i + 2];
      if (high == '\\' && i + 3 < pattern.size()) high = pattern[++i + 2];
      i += 2;
    }
    if (low <= c && c <= high) matched = true;
    ++i;
  }
  if (i >= pattern.size()) {
    well_formed = false;
    return c == '[';
  }
  well_formed = true;
  at = i + 1;
  return matched != negate;
}

}  // namespace

bool glob_match(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0;
  // Where to resume after the last "*": iterative backtracking keeps this linear in practice
  // and never recursive, whatever the pattern.
  std::size_t star_p = std::string_view::npos, star_t = 0;
  while (t < text.size()) {
    if (p < pattern.size()) {
      const char pc = pattern[p];
      if (pc == '*') {
        star_p = ++p;
        star_t = t;
        continue;
      }
      if (pc == '?') {
        ++p, ++t;
        continue;
      }
      if (pc == '[') {
        std::size_t after = p;
        bool well_formed = false;
        if (match_set(pattern, after, text[t], well_formed)) {
          p = well_formed ? after : p + 1;
          ++t;
          continue;
        }
      } else {
        const bool quoted = pc == '\\' && p + 1 < pattern.size();
        const char literal = quoted ? pattern[p + 1] : pc;
        if (literal == text[t]) {
          p += quoted ? 2 : 1;
          ++t;
          continue;
        }
      }
    }
    if (star_p == std::string_view::npos) return false;
    p = star_p;
    t = ++star_t;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace shell
