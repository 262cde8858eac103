#include "shell/window/downloads/file_name.h"

#include <glib.h>

namespace shell {
namespace {

// Characters that change how the rest of a name looks without being seen: C0 and C1
// controls, DEL, and the bidirectional marks, embeddings, overrides and isolates (a U+202E
// makes "report<U+202E>vsc.exe" read as "reportexe.csv").
bool is_hidden_control(gunichar c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
         c == 0x200E || c == 0x200F;
}

std::string last_component(std::string_view name) {
  while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.remove_suffix(1);
  const auto slash = name.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::string without_hidden_controls(const std::string& name) {
  g_autofree gchar* valid = g_utf8_make_valid(name.c_str(), static_cast<gssize>(name.size()));
  std::string kept;
  for (const gchar* p = valid; *p; p = g_utf8_next_char(p)) {
    if (is_hidden_control(g_utf8_get_char(p))) continue;
    kept.append(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
  }
  return kept;
}

std::string trimmed(const std::string& name) {
  const auto first = name.find_first_not_of(". \t");
  if (first == std::string::npos) return {};
  const auto last = name.find_last_not_of(" \t");
  return name.substr(first, last - first + 1);
}

std::string bounded(const std::string& name) {
  if (name.size() <= kMaxFileNameBytes) return name;
  // An extension is the part from the last dot on, when it is short enough to be one.
  const auto dot = name.rfind('.');
  std::string_view extension;
  if (dot != std::string::npos && dot > 0 && name.size() - dot <= 16) extension = std::string_view(name).substr(dot);
  const std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());
  return std::string(utf8_prefix(stem, kMaxFileNameBytes - extension.size())) + std::string(extension);
}

}  // namespace

std::string base_name(const std::string& path) {
  g_autofree gchar* name = g_path_get_basename(path.c_str());
  return name;
}

std::string_view utf8_prefix(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

std::string safe_file_name(std::string_view suggested, std::string_view fallback) {
  std::string name = trimmed(without_hidden_controls(last_component(suggested)));
  name = trimmed(bounded(name));
  if (name.empty()) return std::string(fallback);
  return name;
}

}  // namespace shell
