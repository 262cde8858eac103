#include "shell/window/history_place.h"

#include <nlohmann/json.hpp>

#include "shell/assets/page_origin.h"
#include "shell/core/main_thread.h"

namespace shell {

std::optional<std::string> shown_address(WebKitWebView* web_view) {
  WebKitBackForwardListItem* current =
      webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(web_view));
  const char* uri = current ? webkit_back_forward_list_item_get_uri(current) : nullptr;
  if (!uri) return std::nullopt;
  return uri;
}

void load_in_place_of_packaged_page(WebKitWebView* web_view, const std::string& address) {
  assert_main_thread();
  const auto shown = shown_address(web_view);
  if (!shown || !has_page_scheme(*shown)) {
    webkit_web_view_load_uri(web_view, address.c_str());
    return;
  }
  // The engine offers no load that replaces the current entry, but the page's own script can.
  // A packaged page's script world is the program's own, so nothing there stands in the way.
  const std::string script = "location.replace(" + nlohmann::json(address).dump() + ");";
  webkit_web_view_evaluate_javascript(web_view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace shell
