/*
 * Turns the script value sent by the bridge into a PageCall and classifies where it came from.
 * decode_page_call reads each property through text_of or texts_of, which report text that did not
 * convert whole as missing. The command name is kept twice, as raw JSON text for refusals and as
 * the decoded name from command_named for rules and handlers.
 */
#include "shell/page_calls/page_call.h"

#include <nlohmann/json.hpp>

#include "shell/assets/page_origin.h"
#include "shell/core/gobject_ref.h"

namespace shell {
namespace {

GRef<JSCValue> property(JSCValue* object, const char* name) {
  // The getter returns a new reference, which is adopted so that it is released exactly once.
  return GRef<JSCValue>::adopt(jsc_value_object_get_property(object, name));
}

// A JavaScript null does not count as absent; as cmd or args it makes the whole message
// unreadable.
bool is_absent(const GRef<JSCValue>& value) { return !value || jsc_value_is_undefined(value.get()); }

// UTF-16 code units of UTF-8 text: what a script string of it measures.
std::size_t utf16_length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;  // continuation
    // Four-byte sequences are surrogate pairs in UTF-16: "é" is two bytes and one unit, an emoji
    // such as U+1F600 four bytes and two units.
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

// The string as UTF-8, or empty when `value` is no string. JavaScriptCore's conversion stops
// at a lone surrogate; such a string, cut short, does not count as read.
std::optional<std::string> text_of(JSCValue* value) {
  if (!value || !jsc_value_is_string(value)) return std::nullopt;
  g_autoptr(GBytes) bytes = jsc_value_to_string_as_bytes(value);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  // Built with the explicit size, so NUL characters inside the text are kept.
  std::string text(data ? data : "", size);
  const auto length = property(value, "length");
  // A shorter count than the script's own length shows that the conversion stopped early.
  if (!length || utf16_length(text) != static_cast<std::size_t>(jsc_value_to_double(length.get()))) return std::nullopt;
  return text;
}

std::optional<std::vector<std::string>> texts_of(JSCValue* list) {
  if (!list || !jsc_value_is_array(list)) return std::nullopt;
  const auto length = property(list, "length");
  const int count = length ? jsc_value_to_int32(length.get()) : 0;
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    auto item = GRef<JSCValue>::adopt(jsc_value_object_get_property_at_index(list, static_cast<guint>(i)));
    auto text = text_of(item.get());
    // One unreadable entry voids the list, so an ancestor is never silently left out of the local
    // or remote decision.
    if (!text) return std::nullopt;
    texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace

std::optional<PageCall> decode_page_call(JSCValue* message) {
  if (!message || !jsc_value_is_object(message) || jsc_value_is_array(message)) return std::nullopt;
  auto url = text_of(property(message, "url").get());
  auto ancestors = texts_of(property(message, "ancestors").get());
  if (!url || !ancestors) return std::nullopt;
  PageCall call{std::move(*url), std::move(*ancestors)};

  if (const auto name = property(message, "cmd"); !is_absent(name)) {
    auto json = text_of(name.get());  // the isolated side's JSON text: always whole
    if (!json) return std::nullopt;
    call.name_json = std::move(*json);
    call.command = command_named(call.name_json);
  }
  if (const auto args = property(message, "args"); !is_absent(args)) {
    if (!jsc_value_is_string(args.get())) return std::nullopt;
    // Text that does not convert becomes empty, which is not valid JSON. The call still goes
    // through the access rules, and is refused as not found only if they pass it.
    call.args_json = text_of(args.get()).value_or("");
  }
  return call;
}

std::optional<std::string> command_named(std::string_view name_json) {
  // The parser would accept whitespace around the literal, so the quotes are checked first. The
  // size test keeps a lone quote from serving as both ends.
  if (name_json.size() < 2 || name_json.front() != '"' || name_json.back() != '"') return std::nullopt;
  const auto value = nlohmann::json::parse(name_json, nullptr, /*allow_exceptions=*/false);
  if (!value.is_string()) return std::nullopt;  // a lone surrogate's escape does not parse either
  return value.get<std::string>();
}

CallContext call_context(const PageCall& call) {
  if (!has_page_scheme(call.document_url)) return CallContext::Remote;
  // A single foreign ancestor at any depth makes the call remote; a top-level page has none and
  // stays local.
  for (const auto& origin : call.ancestor_origins)
    if (!has_page_scheme(origin)) return CallContext::Remote;
  return CallContext::Local;
}

}  // namespace shell
