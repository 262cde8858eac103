#include "shell/window/web_context.h"

#include <glib/gstdio.h>

#include "shell/assets/page_server.h"

namespace shell {
namespace {

std::string user_folder(const gchar* base, const AppContext& context) {
  g_autofree gchar* path = g_build_filename(base, std::string(context.config->identity.identifier).c_str(), nullptr);
  return path;
}

GRef<WebKitWebsiteDataManager> persistent_data(const AppContext& context) {
  const std::string data = web_data_directory(context);
  const std::string cache = user_folder(g_get_user_cache_dir(), context);
  g_mkdir_with_parents(data.c_str(), 0700);  // the cookie database is opened inside it
  auto manager = GRef<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));

  // Without a persistent store WebKitGTK keeps cookies in memory only, and a restart would
  // log the user out.
  g_autofree gchar* cookies = g_build_filename(data.c_str(), "cookies.sqlite", nullptr);
  webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager.get()), cookies,
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  return manager;
}

}  // namespace

std::string web_data_directory(const AppContext& context) {
  const WebContextConfig& web = context.config->web_context;
  if (web.data_directory) return std::string(*web.data_directory);
  return user_folder(g_get_user_data_dir(), context);
}

GRef<WebKitWebContext> make_web_context(const AppContext& context) {
  const WebContextConfig& web = context.config->web_context;
  auto manager = web.incognito ? GRef<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new_ephemeral())
                               : persistent_data(context);
  if (web.proxy_url) {
    const std::string proxy(*web.proxy_url);
    g_autoptr(WebKitNetworkProxySettings) settings = webkit_network_proxy_settings_new(proxy.c_str(), nullptr);
    webkit_website_data_manager_set_network_proxy_settings(manager.get(), WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
  }
  auto web_context = GRef<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
  // Pages run in web processes confined by bubblewrap (bwrap, xdg-dbus-proxy): their own mount,
  // PID and network namespaces with only what WebKit itself binds for them, so a page that
  // takes over its process still cannot read the user's files. It has to be set before the
  // context starts its first web process, which is the first load.
  webkit_web_context_set_sandbox_enabled(web_context.get(), TRUE);
  serve_packaged_pages(web_context.get(), context);
  return web_context;
}

}  // namespace shell
