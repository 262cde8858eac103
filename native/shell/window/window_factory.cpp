#include "shell/window/window_factory.h"

#include "shell/assets/page_origin.h"
#include "shell/core/main_thread.h"
#include "shell/core/signal.h"
#include "shell/window/close_through_page.h"
#include "shell/window/context_menu.h"
#include "shell/window/deferred_compositing.h"
#include "shell/window/downloads/downloads.h"
#include "shell/window/entry_settings.h"
#include "shell/window/find_bar.h"
#include "shell/window/load_progress.h"
#include "shell/window/notifications/page_notifications.h"
#include "shell/window/program_hooks.h"
#include "shell/window/script_dialogs.h"
#include "shell/window/window.h"
#include "shell/window/window_keys.h"
#include "shell/window/window_note.h"

namespace shell::detail {
namespace {

WebKitAutoplayPolicy autoplay_policy(Autoplay autoplay) {
  switch (autoplay) {
    case Autoplay::Allow:
      return WEBKIT_AUTOPLAY_ALLOW;
    case Autoplay::Deny:
      return WEBKIT_AUTOPLAY_DENY;
    case Autoplay::WithoutSound:
      break;
  }
  return WEBKIT_AUTOPLAY_ALLOW_WITHOUT_SOUND;
}

WebKitWebView* make_web_view(WebKitWebContext* web_context, const WindowEntry& entry) {
  auto settings = make_web_settings(entry);
  auto content = GRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  // The web view takes its policies only as it is made.
  auto policies = GRef<WebKitWebsitePolicies>::adopt(
      webkit_website_policies_new_with_policies("autoplay", autoplay_policy(entry.autoplay), nullptr));
  auto* web_view =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "settings", settings.get(),
                                   "user-content-manager", content.get(), "website-policies", policies.get(), nullptr));
  if (entry.transparent) {
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(web_view, &clear);
  } else if (entry.background_color) {
    const GdkRGBA color = to_gdk(*entry.background_color);
    webkit_web_view_set_background_color(web_view, &color);
  }
  return web_view;
}

// The loads the window asks for only to open a connection (connection_warm_up.h) never reach
// the program's navigation hook.
void refuse_warm_up_loads(const std::shared_ptr<WindowInstance>& state) {
  state->events.refuse_requests([weak = std::weak_ptr<WindowInstance>(state)](const NavigationRequest& request) {
    const auto window = weak.lock();
    return window && !request.new_window && request.target && window->warm_up.take(request.target->href());
  });
}

}  // namespace

// The map of a window: what it is made of, and every part that takes part in its web view's
// events (web_view_events.h, which also says in what order they hear of each one):
//   requests to show a page   downloads (who started what), the warm-up (its own loads refused),
//                             the program (navigation, new windows)
//   answers and loads         compositing (open_window), the progress line (the program says
//                             which loads show it), the link note (goes with its document),
//                             the program (committed documents, failed loads, ended web
//                             processes), the zoom facility
//   the pointer on a link     the link note (the program gives its words)
//   what a page asks          the program (permissions, which may ask the user, titles), page
//                             dialogs, context menu, notifications (to the desktop), the
//                             window's keys (a page's full screen, for its note), the close
//                             (the page's question before it, its agreement)
//   the web view's sound      the sound facility (keeps each change)
//   downloads                 downloads, to their end
//   the pointer               the window's keys (history buttons, Ctrl with the wheel)
// Facilities add theirs as the window is created (Facility::window_created). A close request
// (the window's delete event) goes to the close through the page first, which holds it until
// the page agrees; the facilities' parts (the window state's record) come after it, then GTK's
// own end of the window.
Result<std::shared_ptr<WindowInstance>> build_window(const AppContext& context, const WindowEntry& entry,
                                                     WebViewHooks hooks, WindowParts parts) {
  assert_main_thread();
  if (!parts.web_context) return fail("window " + std::string(entry.label) + ": no web context");

  auto state = std::make_shared<WindowInstance>();
  state->label = std::string(entry.label);
  state->entry = &entry;
  state->hooks = std::move(hooks);

  // The GTK window holding the web view, with the find bar, the notes and the progress line
  // over it.
  state->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  apply_window_entry(state->window, entry, context.config->window_icons);
  if (parts.parent) gtk_window_set_transient_for(state->window, parts.parent);
  state->web_view = make_web_view(parts.web_context, entry);
  state->events = WebViewEvents::attach(state->web_view);
  const FindBar find = add_find_bar(state->web_view, state->hooks.find_bar_texts);
  gtk_container_add(GTK_CONTAINER(state->window), find.content);
  gtk_widget_grab_focus(GTK_WIDGET(state->web_view));

  // The window's own parts.
  auto* over_page = GTK_OVERLAY(find.content);
  state->note = WindowNote::attach(over_page);
  attach_window_keys(state->window, state->web_view, state->events, find, state->note, state->hooks.note_texts,
                     entry.zoom_hotkeys_enabled);
  attach_load_progress(over_page, state->web_view, state->events, entry.accent_color, state->hooks.shows_load_progress);
  attach_link_notes(over_page, state->events, state->hooks.link_note);
  attach_context_menu_policy(state->events, entry.devtools.value_or(false));
  attach_script_dialogs(state->window, state->events, std::string(entry.title));
  attach_close_through_page(state);
  attach_downloads(state);
  attach_page_notifications(state);
  refuse_warm_up_loads(state);
  // And the program's.
  attach_program_hooks(state);

  connect_signal<void(GtkWidget*)>(
      state->window, "destroy",
      [weak = std::weak_ptr<WindowInstance>(state), destroyed = std::move(parts.destroyed)](GtkWidget*) {
        auto window = weak.lock();
        if (!window) return;
        window->window = nullptr;
        window->web_view = nullptr;
        if (destroyed) destroyed(*window);
      });
  return state;
}

void open_window(WindowInstance& window, const WindowEntry& entry, std::span<const std::string> site_origins) {
  assert_main_thread();
  const std::string url = start_url(entry);
  defer_compositing_past_packaged_pages(window.web_view, window.events, url);
  if (has_page_scheme(url)) ask_for_connections(window.web_view, window.warm_up, site_origins);
  webkit_web_view_load_uri(window.web_view, url.c_str());
  // The web process starts beside this, and the window is not drawn yet.
  apply_theme(entry);
  if (!entry.visible) return;
  gtk_widget_show_all(GTK_WIDGET(window.window));
  if (entry.focus) gtk_window_present(window.window);
}

}  // namespace shell::detail
