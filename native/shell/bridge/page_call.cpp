/*
 * Decodes the bridge's JSON message into a PageCall and tells local calls from remote ones.
 * Decoding checks only that the expected members have the right types; the classification then
 * looks at the scheme of the calling document and of each frame around it.
 */
#include "bridge/page_call.h"

#include <nlohmann/json.hpp>

#include "assets/page_origin.h"

namespace shell {
namespace {

// The scheme of an address as a browser serialises it ("qiro://localhost/" gives "qiro").
std::string_view scheme_of(std::string_view address) {
  const auto colon = address.find(':');
  return colon == std::string_view::npos ? std::string_view{} : address.substr(0, colon);
}

// An address without a colon, such as the "null" of an opaque origin, has an empty scheme and so
// does not count as the shell's.
bool served_by_shell(std::string_view address) { return scheme_of(address) == kPageScheme; }

}  // namespace

std::optional<PageCall> decode_page_call(std::string_view message) {
  // With exceptions off, malformed text gives a discarded value, which is not an object, so the
  // next test rejects it as well.
  const auto json = nlohmann::json::parse(message, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  const auto url = json.find("url");
  const auto ancestors = json.find("ancestors");
  const auto cmd = json.find("cmd");
  if (url == json.end() || !url->is_string() || cmd == json.end() || !cmd->is_string()) return std::nullopt;
  if (ancestors == json.end() || !ancestors->is_array()) return std::nullopt;

  PageCall call;
  call.document_url = url->get<std::string>();
  call.command = cmd->get<std::string>();
  for (const auto& origin : *ancestors) {
    if (!origin.is_string()) return std::nullopt;
    call.ancestor_origins.push_back(origin.get<std::string>());
  }
  const auto args = json.find("args");
  // A missing "args" and an explicit null both end up as the text "null".
  call.args_json = args == json.end() ? "null" : args->dump();
  return call;
}

CallContext call_context(const PageCall& call) {
  if (!served_by_shell(call.document_url)) return CallContext::Remote;
  for (const auto& origin : call.ancestor_origins)
    if (!served_by_shell(origin)) return CallContext::Remote;
  return CallContext::Local;
}

}  // namespace shell
