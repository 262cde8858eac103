#include "shell/window/connection_warm_up.h"

#include <algorithm>

#include "url/url.h"

namespace shell {

bool ConnectionWarmUp::take(std::string_view address) {
  const auto found = std::find(asked_.begin(), asked_.end(), address);
  const bool asked = found != asked_.end();
  // What came before it was dropped without a word.
  asked_.erase(asked_.begin(), asked ? found + 1 : asked_.end());
  return asked;
}

void ask_for_connections(WebKitWebView* web_view, ConnectionWarmUp& warm_up, std::span<const std::string> origins) {
  for (const auto& origin : origins) {
    // Serialized as WebKit reports it back: a bare origin gets its "/".
    auto root = url::parse(origin);
    if (!root) continue;
    webkit_web_view_load_uri(web_view, root.value().href().c_str());
    warm_up.asked_for(root.value().href());
  }
}

}  // namespace shell
