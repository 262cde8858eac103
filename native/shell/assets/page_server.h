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
// The host name the packaged pages would have over http(s). The shell serves nothing there,
// but a navigation to it is still one to a packaged page, never to the web.
inline constexpr std::string_view kPageHttpHost = "qiro.localhost";

// Registers the packaged-page scheme on `web_context` and answers its requests from the
// context's page table, in-process. The context must outlive the web context.
void serve_packaged_pages(WebKitWebContext* web_context, const AppContext& context);

}  // namespace shell
