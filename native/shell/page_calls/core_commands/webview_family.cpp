/*
 * Answers where a window's web view lies, how large it is, and which web views exist. The two
 * geometry commands share on_web_view, which fetches the widget's allocation and lets a small
 * lambda pick size or position from it.
 */
#include <gtk/gtk.h>

#include "shell/page_calls/core_commands/families.h"
#include "shell/page_calls/core_commands/scaled.h"

namespace shell::core_commands {
namespace {

using nlohmann::json;

// The web view's place and size in its window.
template <json (*Answer)(const Scaled&, const GtkAllocation&)>
std::optional<json> on_web_view(const CoreCall& call) {
  WebKitWebView* view = call.window.web_view();
  // No web view means no answer, which the page sees as a command that is not found.
  if (!view) return std::nullopt;
  GtkAllocation allocation;
  gtk_widget_get_allocation(GTK_WIDGET(view), &allocation);
  // An 800 by 600 allocation at scale factor 2 is answered as 1600 by 1200.
  return Answer(Scaled{gtk_widget_get_scale_factor(GTK_WIDGET(view))}, allocation);
}

constexpr CoreCommandEntry kWebViewCommands[] = {
    {"plugin:webview|webview_size", on_web_view<[](const Scaled& scaled, const GtkAllocation& allocation) {
       return scaled.size(allocation.width, allocation.height);
     }>},
    {"plugin:webview|webview_position", on_web_view<[](const Scaled& scaled, const GtkAllocation& allocation) {
       return scaled.position(allocation.x, allocation.y);
     }>},
    // One web view per window, labelled like it.
    {"plugin:webview|get_all_webviews",
     [](const CoreCall& call) -> std::optional<json> {
       // Only checks that the window asked about still has its web view; the list itself covers
       // every registered label.
       if (!call.window.web_view()) return std::nullopt;
       json list = json::array();
       for (const auto& label : call.table.windows->labels())
         list.push_back({{"label", label}, {"windowLabel", label}});
       return list;
     }},
};

}  // namespace

CoreFamily webview_family() { return {true, kWebViewCommands}; }

}  // namespace shell::core_commands
