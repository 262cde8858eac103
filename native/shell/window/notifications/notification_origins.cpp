/*
 * Passes the notification answers already given on to WebKit by two routes. A web context gets
 * both origin lists, at once or each time it signals that it wants them; a web view's content
 * manager gets a script that has pages of denied origins read "denied". Both routes take the lists
 * as they stand at that moment, so a denial added later shows in the script only after
 * mark_denied_origins has run again.
 */
#include "shell/window/notifications/notification_origins.h"

#include <nlohmann/json.hpp>

#include "shell/core/gobject_ref.h"
#include "shell/core/signal.h"

namespace shell {
namespace {

// Frees the nodes and drops the reference each one holds on its origin; an empty (null) list is
// fine.
void free_origin_list(GList* list) {
  g_list_free_full(list, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
}

// An origin that does not parse names no page and is left out.
GList* origin_list(const std::vector<std::string>& origins) {
  GList* list = nullptr;
  // Prepending reverses the order, which means nothing in these lists, and saves a walk to the
  // tail for each origin.
  for (const auto& origin : origins)
    if (WebKitSecurityOrigin* parsed = webkit_security_origin_new_for_uri(origin.c_str()))
      list = g_list_prepend(list, parsed);
  return list;
}

constexpr const char* kDeniedScriptKey = "qiro-denied-notification-origins";

// Runs before any script of the page; a page cannot have changed `location` by then.
std::string denied_script(const std::vector<std::string>& denied) {
  return "(() => {\n"
         "  if (typeof Notification !== 'function' || !" +
         nlohmann::json(denied).dump() +
         ".includes(location.origin)) return;\n"
         "  Object.defineProperty(Notification, 'permission', { get: () => 'denied', configurable: true });\n"
         "})();\n";
}

}  // namespace

void mark_denied_origins(WebKitUserContentManager* content, const NotificationOrigins& origins) {
  if (auto* before = static_cast<WebKitUserScript*>(g_object_get_data(G_OBJECT(content), kDeniedScriptKey)))
    webkit_user_content_manager_remove_script(content, before);
  // Clearing the key drops the reference held under it, so the manager has to be given the old
  // pointer before this.
  g_object_set_data(G_OBJECT(content), kDeniedScriptKey, nullptr);
  if (origins.denied.empty()) return;
  WebKitUserScript* script =
      webkit_user_script_new(denied_script(origins.denied).c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The manager holds its own reference; the one from creation stays under the key, so the next
  // call can still name this script.
  g_object_set_data_full(G_OBJECT(content), kDeniedScriptKey, script,
                         reinterpret_cast<GDestroyNotify>(webkit_user_script_unref));
}

void apply_notification_origins(WebKitWebContext* context, const NotificationOrigins& origins) {
  GList* allowed = origin_list(origins.allowed);
  GList* denied = origin_list(origins.denied);
  webkit_web_context_initialize_notification_permissions(context, allowed, denied);
  free_origin_list(allowed);
  free_origin_list(denied);
}

void serve_notification_origins(WebKitWebContext* context, std::shared_ptr<const NotificationOrigins> origins) {
  connect_signal<void(WebKitWebContext*)>(
      context, "initialize-notification-permissions",
      [origins = std::move(origins)](WebKitWebContext* self) { apply_notification_origins(self, *origins); });
}

}  // namespace shell
