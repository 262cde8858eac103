#pragma once

#include <jsc/jsc.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/access/access_tables.h"

namespace shell {

// One call as the bridge's isolated side reports it. The arguments stay text until the
// access rules have let the call through.
struct PageCall {
  std::string document_url;                   // the calling frame's address
  std::vector<std::string> ancestor_origins;  // origins of the frames it is embedded in, nearest first
  std::string command;
  std::string args_json;  // as the page sent it; "null" when it sent none
};

// Reads the isolated side's message: an object whose url and cmd are texts, ancestors a list
// of texts and args, when present, a text. Empty for anything else. Texts are taken whole, NUL
// characters included.
std::optional<PageCall> decode_page_call(JSCValue* message);

// Local only for a document the shell served itself (the packaged-page scheme) that is not
// embedded in any other kind of document; everything else, the site included, is remote.
CallContext call_context(const PageCall& call);

}  // namespace shell
