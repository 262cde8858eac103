/*
 * Answers WebKit's requests for the packaged-page scheme. Registration gives WebKit a callback and
 * a pointer to the application context. For each request the callback obtains an answer for the
 * path, wraps its body in a memory stream and finishes the request with a response that carries
 * the headers. A path with no answer is finished with an error instead.
 */
#include "shell/assets/page_server.h"

#include <libsoup/soup.h>

#include <string>

#include "shell/assets/asset_answer.h"
#include "shell/core/c_entry.h"
#include "shell/core/gobject_ref.h"

namespace shell {
namespace {

void finish_not_found(WebKitURISchemeRequest* request) {
  g_autoptr(GError) error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no packaged page for %s",
                                        webkit_uri_scheme_request_get_path(request));
  webkit_uri_scheme_request_finish_error(request, error);
}

void answer(WebKitURISchemeRequest* request, const AppContext& context) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto answer = answer_asset_request(context, path ? path : "");
  if (!answer) return finish_not_found(request);

  // The size is taken first, since the next line moves the body out of the answer.
  const auto size = static_cast<gint64>(answer->body.size());
  // WebKit may read the stream after this function has returned, so the body moves to the heap.
  // The GBytes points into that string without copying it, and its free function deletes the
  // string once the last reference is dropped.
  auto* body = new std::string(std::move(answer->body));
  g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  auto stream = GRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
  auto response = GRef<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), size));
  // A string_view promises no terminating NUL, so a temporary string provides one for the C call;
  // the header names and values below need the same.
  webkit_uri_scheme_response_set_content_type(response.get(), std::string(answer->media_type).c_str());

  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (answer->content_security_policy)
    soup_message_headers_append(headers, "Content-Security-Policy", answer->content_security_policy->c_str());
  if (answer->link) soup_message_headers_append(headers, "Link", answer->link->c_str());
  // Appending does not replace: a configured header that repeats a name set above is sent in
  // addition to it.
  for (const auto& header : context.config->security.extra_headers)
    soup_message_headers_append(headers, std::string(header.name).c_str(), std::string(header.value).c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// WebKit waits for exactly one finish of every request: one that failed before it was
// answered is finished as not found.
void answer_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto& context = *static_cast<const AppContext*>(user_data);
  const bool answered = guard_c_entry("the packaged-page scheme", false, [&] {
    answer(request, context);
    return true;
  });
  if (!answered) finish_not_found(request);
}

}  // namespace

void serve_packaged_pages(WebKitWebContext* web_context, const AppContext& context) {
  const std::string scheme(kPageScheme);
  // The const is cast away only because the C interface takes a plain pointer; answer_request
  // reads it back as const. With no destroy function given, WebKit never frees the context.
  webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), answer_request, const_cast<AppContext*>(&context),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  // Secure: the pages count as a secure context. Local: no web page may load or link to them.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_local(security, scheme.c_str());
}

}  // namespace shell
