#include "shell/page_calls/page_call.h"

#include "shell/assets/page_origin.h"
#include "shell/core/gobject_ref.h"

namespace shell {
namespace {

std::optional<std::string> text_of(JSCValue* value) {
  if (!value || !jsc_value_is_string(value)) return std::nullopt;
  g_autoptr(GBytes) bytes = jsc_value_to_string_as_bytes(value);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  return std::string(data ? data : "", size);
}

GRef<JSCValue> property(JSCValue* object, const char* name) {
  return GRef<JSCValue>::adopt(jsc_value_object_get_property(object, name));
}

std::optional<std::vector<std::string>> texts_of(JSCValue* list) {
  if (!list || !jsc_value_is_array(list)) return std::nullopt;
  const auto length = property(list, "length");
  const int count = length ? jsc_value_to_int32(length.get()) : 0;
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    auto item = GRef<JSCValue>::adopt(jsc_value_object_get_property_at_index(list, static_cast<guint>(i)));
    auto text = text_of(item.get());
    if (!text) return std::nullopt;
    texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace

std::optional<PageCall> decode_page_call(JSCValue* message) {
  if (!message || !jsc_value_is_object(message) || jsc_value_is_array(message)) return std::nullopt;
  auto url = text_of(property(message, "url").get());
  auto command = text_of(property(message, "cmd").get());
  auto ancestors = texts_of(property(message, "ancestors").get());
  if (!url || !command || !ancestors) return std::nullopt;

  PageCall call{std::move(*url), std::move(*ancestors), std::move(*command), "null"};
  const auto args = property(message, "args");
  if (args && !jsc_value_is_undefined(args.get())) {
    auto text = text_of(args.get());
    if (!text) return std::nullopt;
    call.args_json = std::move(*text);
  }
  return call;
}

CallContext call_context(const PageCall& call) {
  if (!has_page_scheme(call.document_url)) return CallContext::Remote;
  for (const auto& origin : call.ancestor_origins)
    if (!has_page_scheme(origin)) return CallContext::Remote;
  return CallContext::Local;
}

}  // namespace shell
