#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "access/access_tables.h"

namespace shell {

// One call as the bridge's isolated side reports it.
struct PageCall {
  std::string document_url;                // the calling frame's address
  std::vector<std::string> ancestor_origins;  // origins of the frames it is embedded in, nearest first
  std::string command;
  std::string args_json;  // "null" when the page sent none
};

// Decodes the isolated side's message. Empty for anything not of its shape.
std::optional<PageCall> decode_page_call(std::string_view message);

// Local only for a document the shell served itself (the packaged-page scheme) that is not
// embedded in any other kind of document; everything else, the site included, is remote.
CallContext call_context(const PageCall& call);

}  // namespace shell
