#include "shell/page_calls/refusal.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace shell {
namespace {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// What lies between the quotes of a JSON string literal, escapes as written; empty when
// `json` is not one (RFC 8259, section 7).
std::optional<std::string_view> string_literal_content(std::string_view json) {
  if (json.size() < 2 || json.front() != '"' || json.back() != '"') return std::nullopt;
  const std::string_view content = json.substr(1, json.size() - 2);
  for (std::size_t i = 0; i < content.size(); ++i) {
    const auto c = static_cast<unsigned char>(content[i]);
    if (c == '"' || c < 0x20) return std::nullopt;
    if (c != '\\') continue;
    if (++i == content.size()) return std::nullopt;
    if (std::string_view("\"\\/bfnrt").find(content[i]) != std::string_view::npos) continue;
    if (content[i] != 'u' || i + 4 >= content.size() || !is_hex(content[i + 1]) || !is_hex(content[i + 2]) ||
        !is_hex(content[i + 3]) || !is_hex(content[i + 4]))
      return std::nullopt;
    i += 4;
  }
  return content;
}

// `text` written inside a JSON string.
std::string escaped(std::string_view text) {
  const std::string literal =
      nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return literal.substr(1, literal.size() - 2);
}

}  // namespace

std::string not_allowed_message(std::string_view name) {
  return "Command " + std::string(name) + " not allowed by ACL";
}

std::string not_found_message(std::string_view name) { return "Command " + std::string(name) + " not found"; }

std::string refusal_json(Refusal why, std::string_view name_json) {
  const auto content = string_literal_content(name_json);
  const std::string name = content ? std::string(*content) : escaped(name_json.empty() ? "undefined" : name_json);
  // Neither text has anything JSON would escape around the name.
  return "\"" + (why == Refusal::NotAllowed ? not_allowed_message(name) : not_found_message(name)) + "\"";
}

}  // namespace shell
