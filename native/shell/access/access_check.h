#pragma once

#include <string_view>
#include <vector>

#include "shell/config/access_tables.h"

namespace shell {

// One page call as the access rules see it.
struct CallerInfo {
  std::string_view command;
  std::string_view window_label;
  std::string_view webview_label;
  CallContext context = CallContext::Remote;
  std::string_view document_url;  // the calling document's address
};

// The grants that let the call through; empty means refused. Denied entries win over allowed
// ones; a local grant never matches a remote call and a remote grant never a local one.
std::vector<const Grant*> matching_grants(const AccessTables& tables, const CallerInfo& caller);

}  // namespace shell
