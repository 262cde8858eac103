#include "shell/window/entry_settings.h"

#include <string_view>
#include <vector>

#include "shell/assets/page_server.h"
#include "shell/core/signal.h"
#include "shell/window/screen_fit.h"

namespace shell {
namespace {

// The entry's sizes are what the window is meant to have; on a monitor too small for them, or
// at a scale too large, they are made smaller (keeping their shape) so that the window and its
// title bar fit, and it can still be maximised; the minimum shrinks by the same factor, so the
// user can still make the window smaller than it opened.
struct Sizes {
  Extent initial;
  Extent minimum;
};

Sizes fitted_sizes(GtkWindow* window, const WindowEntry& entry) {
  Sizes sizes{{entry.width, entry.height}, {entry.min_width.value_or(0), entry.min_height.value_or(0)}};
  std::optional<GdkPoint> place;
  if (!entry.center && entry.x && entry.y) place = GdkPoint{*entry.x, *entry.y};
  const auto room = room_on_monitor(window, place);
  if (!room) return sizes;
  const Extent wanted = sizes.initial;
  sizes.initial = fit_within(wanted, *room);
  sizes.minimum = fit_minimum_within(sizes.minimum, wanted, sizes.initial, *room);
  return sizes;
}

void apply_size_limits(GtkWindow* window, const WindowEntry& entry, Extent minimum) {
  GdkGeometry geometry{};
  int hints = 0;
  if (entry.min_width || entry.min_height) {
    geometry.min_width = minimum.width;
    geometry.min_height = minimum.height;
    hints |= GDK_HINT_MIN_SIZE;
  }
  if (entry.max_width || entry.max_height) {
    geometry.max_width = entry.max_width.value_or(G_MAXINT16);
    geometry.max_height = entry.max_height.value_or(G_MAXINT16);
    hints |= GDK_HINT_MAX_SIZE;
  }
  if (hints) gtk_window_set_geometry_hints(window, nullptr, &geometry, static_cast<GdkWindowHints>(hints));
}

void apply_placement(GtkWindow* window, const WindowEntry& entry, Extent initial) {
  gtk_window_set_default_size(window, initial.width, initial.height);
  if (entry.center)
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  else if (entry.x && entry.y)
    gtk_window_move(window, *entry.x, *entry.y);
  if (entry.maximized) gtk_window_maximize(window);
  if (entry.fullscreen) gtk_window_fullscreen(window);
}

void apply_window_manager_hints(GtkWindow* window, const WindowEntry& entry) {
  gtk_window_set_resizable(window, entry.resizable);
  gtk_window_set_deletable(window, entry.closable);
  gtk_window_set_decorated(window, entry.decorations);
  gtk_window_set_keep_above(window, entry.always_on_top);
  gtk_window_set_keep_below(window, entry.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window, entry.skip_taskbar);
  gtk_window_set_skip_pager_hint(window, entry.skip_taskbar);
  gtk_window_set_accept_focus(window, entry.focusable);
  gtk_window_set_focus_on_map(window, entry.focus);
  if (entry.visible_on_all_workspaces) gtk_window_stick(window);

  if (!entry.maximizable || !entry.minimizable) {
    // With GDK_FUNC_ALL set, the other bits name the functions to take away.
    int functions = GDK_FUNC_ALL;
    if (!entry.maximizable) functions |= GDK_FUNC_MAXIMIZE;
    if (!entry.minimizable) functions |= GDK_FUNC_MINIMIZE;
    connect_signal_after<void(GtkWidget*)>(window, "realize", [functions](GtkWidget* widget) {
      gdk_window_set_functions(gtk_widget_get_window(widget), static_cast<GdkWMFunction>(functions));
    });
  }
}

// Every size goes to the window manager, which picks the one it shows: scaling a single icon
// up or down to a task bar's or a switcher's size blurs it. Smallest first, as the table has
// them: where the X server takes only small requests, GDK keeps the icons up to the first one
// that no longer fits, so it is the large ones that go.
void apply_icons(GtkWindow* window, std::span<const WindowIcon> icons) {
  std::vector<GRef<GdkPixbuf>> pixbufs;
  for (const auto& icon : icons) {
    if (icon.size <= 0 || icon.rgba.size() != static_cast<std::size_t>(icon.size) * icon.size * 4) continue;
    g_autoptr(GBytes) bytes = g_bytes_new_static(icon.rgba.data(), icon.rgba.size());
    pixbufs.push_back(GRef<GdkPixbuf>::adopt(
        gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.size, icon.size, icon.size * 4)));
  }
  if (pixbufs.empty()) return;
  // The list only borrows the pixbufs; GTK takes references of its own to them.
  g_autoptr(GList) list = nullptr;
  for (auto it = pixbufs.rbegin(); it != pixbufs.rend(); ++it) list = g_list_prepend(list, it->get());
  gtk_window_set_icon_list(window, list);
}

void apply_background(GtkWindow* window, const WindowEntry& entry) {
  if (entry.transparent) {
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window));
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(GTK_WIDGET(window), visual);
    gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
    return;
  }
  if (!entry.background_color) return;
  const GdkRGBA color = to_gdk(*entry.background_color);
  g_autofree gchar* color_text = gdk_rgba_to_string(&color);
  g_autofree gchar* css = g_strdup_printf("window { background-color: %s; }", color_text);
  auto provider = GRef<GtkCssProvider>::adopt(gtk_css_provider_new());
  gtk_css_provider_load_from_data(provider.get(), css, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)), GTK_STYLE_PROVIDER(provider.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

  // The X window's own background is what the server shows between mapping and GTK's first
  // paint; left unset it would flash whatever lay beneath.
  connect_signal_after<void(GtkWidget*)>(window, "realize", [color](GtkWidget* widget) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_set_background_rgba(gtk_widget_get_window(widget), &color);
    G_GNUC_END_IGNORE_DEPRECATIONS
  });
}

void set_feature(WebKitSettings* settings, std::string_view identifier, bool enabled) {
  g_autoptr(WebKitFeatureList) features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (identifier == webkit_feature_get_identifier(feature)) {
      webkit_settings_set_feature_enabled(settings, feature, enabled);
      return;
    }
  }
}

bool has_scheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  if (!g_ascii_isalpha(url[0])) return false;
  for (char c : url.substr(0, colon))
    if (!g_ascii_isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

}  // namespace

GdkRGBA to_gdk(const Rgba& color) {
  return GdkRGBA{color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0};
}

void apply_window_entry(GtkWindow* window, const WindowEntry& entry, std::span<const WindowIcon> icons) {
  gtk_window_set_title(window, std::string(entry.title).c_str());
  const Sizes sizes = fitted_sizes(window, entry);
  apply_size_limits(window, entry, sizes.minimum);
  apply_placement(window, entry, sizes.initial);
  apply_window_manager_hints(window, entry);
  apply_icons(window, icons);
  apply_background(window, entry);
}

void apply_theme(const WindowEntry& entry) {
  if (!entry.theme) return;
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
               *entry.theme == Theme::Dark ? TRUE : FALSE, nullptr);
}

GRef<WebKitSettings> make_web_settings(const WindowEntry& entry) {
  auto settings = GRef<WebKitSettings>::adopt(webkit_settings_new());
  webkit_settings_set_enable_javascript(settings.get(), !entry.javascript_disabled);
  webkit_settings_set_enable_developer_extras(settings.get(), entry.devtools.value_or(false));
  if (entry.user_agent) webkit_settings_set_user_agent(settings.get(), std::string(*entry.user_agent).c_str());
  // WebKit's pop-up blocker would swallow a window.open that no click started before the
  // window's new-window hook is asked; the hook refuses every new window anyway, and decides
  // where the address goes.
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), TRUE);
  if (entry.background_throttling == BackgroundThrottling::Disabled) {
    // A game's timers and animations keep their pace while the window is hidden or behind others.
    set_feature(settings.get(), "HiddenPageDOMTimerThrottling", false);
    set_feature(settings.get(), "HiddenPageCSSAnimationSuspension", false);
  }
  return settings;
}

std::string start_url(const WindowEntry& entry) {
  std::string_view url = entry.url;
  if (has_scheme(url)) return std::string(url);
  while (!url.empty() && url.front() == '/') url.remove_prefix(1);
  return std::string(kPageOrigin) + std::string(url);
}

}  // namespace shell
