#pragma once

#include <webkit2/webkit2.h>

#include "shell/assets/page_origin.h"
#include "shell/config/context.h"

namespace shell {

// Registers the packaged-page scheme on `web_context` and answers its requests from the
// context's page table, in-process. The context must outlive the web context.
void serve_packaged_pages(WebKitWebContext* web_context, const AppContext& context);

}  // namespace shell
