/*
 * Looks up the default application for an address's scheme through GIO and launches it, turning
 * each failure into an Error with its reason.
 */
#include "shell/facilities/opener/opener.h"

#include <gio/gio.h>

#include "shell/core/gobject_ref.h"

namespace shell {

Status Opener::open(const std::string& target) const {
  g_autofree char* scheme = g_uri_parse_scheme(target.c_str());
  if (!scheme) return fail("not an address with a scheme");
  auto handler = GRef<GAppInfo>::adopt(g_app_info_get_default_for_uri_scheme(scheme));
  if (!handler) return fail(std::string("no application handles ") + scheme + " addresses");

  // A one-element list on the stack that borrows the buffer of `target`, so there is nothing to
  // free afterwards.
  GList uris{const_cast<char*>(target.c_str()), nullptr, nullptr};
  g_autoptr(GError) error = nullptr;
  if (!g_app_info_launch_uris(handler.get(), &uris, nullptr, &error))
    return fail(error ? error->message : "the handler could not be started");
  return {};
}

}  // namespace shell
