#pragma once

#include <jsc/jsc.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/config/access_tables.h"

namespace shell {

// One call as the bridge's isolated side reports it. The arguments stay text until the
// access rules have let the call through.
struct PageCall {
  std::string document_url;                   // the calling frame's address
  std::vector<std::string> ancestor_origins;  // origins of the frames it is embedded in, nearest first
  // The command's name as the page sent it, as JSON text: a string's ("\"site_url\""), any
  // other value's ("42"), or empty when it sent none. Refusals quote it (refusal.h).
  std::string name_json;
  // The name the rules and handlers see: set only when the page sent a string.
  std::optional<std::string> command;
  std::string args_json = "null";  // as the page sent it, "null" when it sent none; empty when it is no text
};

// Reads the isolated side's message: an object whose url is a text, ancestors a list of texts
// and, when present, cmd the name's JSON text and args a text. Empty for anything else, which
// the isolated side never sends. Texts are taken whole, NUL characters included; a page's text
// that does not convert whole (a lone surrogate) counts as none.
std::optional<PageCall> decode_page_call(JSCValue* message);

// The command a name's JSON text names: a JSON string literal with nothing around it, as
// JSON.stringify writes one. Empty for any other JSON (a number, an object...) and for a
// string no UTF-8 text can hold (one with a lone surrogate).
std::optional<std::string> command_named(std::string_view name_json);

// Local only for a document the shell served itself (the packaged-page scheme) that is not
// embedded in any other kind of document; everything else, the site included, is remote.
CallContext call_context(const PageCall& call);

}  // namespace shell
