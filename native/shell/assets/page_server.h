#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "app/context.h"

namespace shell {

// The origin the shell serves its packaged pages under: scheme "qiro", host "localhost".
// Navigation policies compare against these values.
inline constexpr std::string_view kPageScheme = "qiro";
inline constexpr std::string_view kPageHost = "localhost";
inline constexpr std::string_view kPageOrigin = "qiro://localhost/";

// Registers the packaged-page scheme on `web_context` and answers its requests from the
// context's page table, in-process. The context must outlive the web context.
void serve_packaged_pages(WebKitWebContext* web_context, const AppContext& context);

}  // namespace shell
