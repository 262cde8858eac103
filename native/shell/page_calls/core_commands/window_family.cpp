#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "shell/page_calls/core_commands/families.h"
#include "shell/window/outer_frame.h"

namespace shell::core_commands {
namespace {

using nlohmann::json;

// Sizes and positions are answered in physical pixels, as the windowing layer's logical
// values times the window's scale factor.
struct Scaled {
  int scale;
  json size(int width, int height) const { return {{"width", width * scale}, {"height", height * scale}}; }
  json position(int x, int y) const { return {{"x", x * scale}, {"y", y * scale}}; }
};

json monitor_json(GdkMonitor* monitor) {
  if (!monitor) return nullptr;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  const Scaled scaled{gdk_monitor_get_scale_factor(monitor)};
  const char* model = gdk_monitor_get_model(monitor);
  return {{"name", model ? json(model) : json(nullptr)},
          {"position", scaled.position(area.x, area.y)},
          {"size", scaled.size(area.width, area.height)},
          {"scaleFactor", scaled.scale}};
}

GdkWindowState state_of(GtkWindow* window) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState{};
}

// A page's coordinate as a whole pixel; none for what is no number or lies beyond any
// screen (converting such a double to int would be undefined).
std::optional<int> pixel(const json& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  constexpr double kLimit = 1 << 30;
  if (!(number > -kLimit && number < kLimit)) return std::nullopt;
  return static_cast<int>(number);
}

bool prefers_dark(GtkWidget* widget) {
  GtkSettings* settings = gtk_widget_get_settings(widget);
  gboolean dark = FALSE;
  g_autofree gchar* theme = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &theme, nullptr);
  return dark || (theme && g_str_has_suffix(theme, "-dark"));
}

std::optional<json> monitors(GtkWindow* window, std::string_view name, const json& args) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  if (name == "current_monitor") {
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    return gdk_window ? monitor_json(gdk_display_get_monitor_at_window(display, gdk_window)) : json(nullptr);
  }
  if (name == "primary_monitor") return monitor_json(gdk_display_get_primary_monitor(display));
  if (name == "available_monitors") {
    json list = json::array();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
      list.push_back(monitor_json(gdk_display_get_monitor(display, i)));
    return list;
  }
  if (name == "monitor_from_point") {
    const auto px = args.is_object() && args.contains("x") ? pixel(args["x"]) : std::nullopt;
    const auto py = args.is_object() && args.contains("y") ? pixel(args["y"]) : std::nullopt;
    if (!px || !py) return json(nullptr);  // no monitor is that far out
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
    const int x = *px / scale;
    const int y = *py / scale;
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
      GdkMonitor* monitor = gdk_display_get_monitor(display, i);
      GdkRectangle area;
      gdk_monitor_get_geometry(monitor, &area);
      if (x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height)
        return monitor_json(monitor);
    }
    return json(nullptr);
  }
  if (name == "cursor_position") {
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    return Scaled{gtk_widget_get_scale_factor(GTK_WIDGET(window))}.position(x, y);
  }
  return std::nullopt;
}

}  // namespace

std::optional<json> window_family(const WindowRegistry& windows, const WindowHandle& handle, std::string_view name,
                                  const json& args) {
  GtkWindow* window = handle.gtk_window();
  if (!window) return std::nullopt;
  GtkWidget* widget = GTK_WIDGET(window);
  const Scaled scaled{gtk_widget_get_scale_factor(widget)};
  const GdkWindowState state = state_of(window);

  if (name == "title") {
    const char* title = gtk_window_get_title(window);
    return std::string(title ? title : "");
  }
  if (name == "inner_size") {
    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    return scaled.size(width, height);
  }
  if (name == "inner_position") {
    int x = 0, y = 0;
    if (GdkWindow* gdk_window = gtk_widget_get_window(widget)) gdk_window_get_origin(gdk_window, &x, &y);
    return scaled.position(x, y);
  }
  // Already in physical pixels, and where the saved window state has the frame.
  if (name == "outer_size") {
    const OuterFrame frame = outer_frame(window);
    return json{{"width", frame.width}, {"height", frame.height}};
  }
  if (name == "outer_position") {
    const OuterFrame frame = outer_frame(window);
    return json{{"x", frame.x}, {"y", frame.y}};
  }
  if (name == "scale_factor") return scaled.scale;
  if (name == "is_fullscreen") return (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  if (name == "is_maximized") return (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  if (name == "is_minimized") return (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  if (name == "is_always_on_top") return (state & GDK_WINDOW_STATE_ABOVE) != 0;
  if (name == "is_focused") return gtk_window_is_active(window) != FALSE;
  if (name == "is_decorated") return gtk_window_get_decorated(window) != FALSE;
  if (name == "is_resizable") return gtk_window_get_resizable(window) != FALSE;
  if (name == "is_closable") return gtk_window_get_deletable(window) != FALSE;
  if (name == "is_maximizable") return handle.entry().maximizable && gtk_window_get_resizable(window);
  if (name == "is_minimizable") return handle.entry().minimizable;
  if (name == "is_visible") return gtk_widget_get_visible(widget) != FALSE;
  if (name == "is_enabled") return gtk_widget_get_sensitive(widget) != FALSE;
  if (name == "theme") return prefers_dark(widget) ? "dark" : "light";
  if (name == "get_all_windows") {
    json labels = json::array();
    for (const auto& label : windows.labels()) labels.push_back(label);
    return labels;
  }
  return monitors(window, name, args);
}

std::optional<json> webview_family(const WindowRegistry& windows, const WindowHandle& handle, std::string_view name) {
  WebKitWebView* view = handle.web_view();
  if (!view) return std::nullopt;
  const Scaled scaled{gtk_widget_get_scale_factor(GTK_WIDGET(view))};
  if (name == "webview_size") {
    GtkAllocation allocation;
    gtk_widget_get_allocation(GTK_WIDGET(view), &allocation);
    return scaled.size(allocation.width, allocation.height);
  }
  if (name == "webview_position") {
    GtkAllocation allocation;
    gtk_widget_get_allocation(GTK_WIDGET(view), &allocation);
    return scaled.position(allocation.x, allocation.y);
  }
  if (name == "get_all_webviews") {
    // One web view per window, labelled like it.
    json list = json::array();
    for (const auto& label : windows.labels()) list.push_back({{"label", label}, {"windowLabel", label}});
    return list;
  }
  return std::nullopt;
}

}  // namespace shell::core_commands
