/*
 * Answers a page's questions about a window, its monitors and the pointer, reading GTK and GDK
 * state without changing it. Each table entry wraps a small answer function in on_window, which
 * turns the call's window into an Asked, or gives no answer when the GTK window is gone. The
 * answer functions therefore start from a live window and differ only in what they read. A JSON
 * null from them is still an answer, unlike the empty optional, which becomes a refusal.
 */
#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "shell/page_calls/core_commands/families.h"
#include "shell/page_calls/core_commands/scaled.h"
#include "shell/window/outer_frame.h"

namespace shell::core_commands {
namespace {

using nlohmann::json;

// The window a window command asks about, read once for the call.
struct Asked {
  // A reference to the caller's object, so an Asked must not outlive the call it was built for.
  const CoreCall& call;
  GtkWindow* window;
  GtkWidget* widget;
  Scaled scaled;
  GdkWindowState state;
};

// A window command on a window that is still there.
template <json (*Answer)(const Asked&)>
std::optional<json> on_window(const CoreCall& call) {
  GtkWindow* window = call.window.gtk_window();
  if (!window) return std::nullopt;
  GtkWidget* widget = GTK_WIDGET(window);
  // A widget has a GdkWindow only once it is realized. Before that the state is left with no
  // flags, so each in_state command answers false instead of failing.
  GdkWindow* gdk_window = gtk_widget_get_window(widget);
  return Answer({call, window, widget, Scaled{gtk_widget_get_scale_factor(widget)},
                 gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState{}});
}

json monitor_json(GdkMonitor* monitor) {
  // A missing monitor becomes JSON null, so callers can pass on whatever GDK returned without
  // checking it first.
  if (!monitor) return nullptr;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  // Uses the monitor's own scale factor, not that of the window asked about: 1920 by 1080 logical
  // at factor 2 is reported as 3840 by 2160.
  const Scaled scaled{gdk_monitor_get_scale_factor(monitor)};
  const char* model = gdk_monitor_get_model(monitor);
  // GDK may know no model; the name is then null, because building a JSON string from a null
  // pointer is not allowed.
  return {{"name", model ? json(model) : json(nullptr)},
          {"position", scaled.position(area.x, area.y)},
          {"size", scaled.size(area.width, area.height)},
          {"scaleFactor", scaled.scale}};
}

// A page's coordinate as a whole pixel; none for what is no number or lies beyond any
// screen (converting such a double to int would be undefined).
std::optional<int> pixel(const json& args, const char* name) {
  if (!args.is_object() || !args.contains(name) || !args[name].is_number()) return std::nullopt;
  const double number = args[name].get<double>();
  constexpr double kLimit = 1 << 30;
  // The test is on the accepted range and then negated, so a NaN, which fails every comparison, is
  // turned away too. Both bounds are exclusive: 1073741824 itself gives nothing.
  if (!(number > -kLimit && number < kLimit)) return std::nullopt;
  // The cast drops the fraction towards zero, so 10.9 becomes 10 and -10.9 becomes -10.
  return static_cast<int>(number);
}

bool prefers_dark(GtkWidget* widget) {
  GtkSettings* settings = gtk_widget_get_settings(widget);
  gboolean dark = FALSE;
  // g_object_get hands back a copy of the string property, which the caller must free; g_autofree
  // does so on return.
  g_autofree gchar* theme = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &theme, nullptr);
  // Either sign is enough: the preference flag, or a theme whose name ends in "-dark", such as
  // "Adwaita-dark", chosen without setting the flag.
  return dark || (theme && g_str_has_suffix(theme, "-dark"));
}

json title(const Asked& a) {
  // GTK returns null for a window that was never given a title; the page then gets an empty
  // string.
  const char* text = gtk_window_get_title(a.window);
  return std::string(text ? text : "");
}

json inner_size(const Asked& a) {
  int width = 0, height = 0;
  gtk_window_get_size(a.window, &width, &height);
  return a.scaled.size(width, height);
}

json inner_position(const Asked& a) {
  int x = 0, y = 0;
  // Asks for the origin in root window coordinates. A window not yet realized keeps the zeros and
  // answers position 0, 0.
  if (GdkWindow* gdk_window = gtk_widget_get_window(a.widget)) gdk_window_get_origin(gdk_window, &x, &y);
  return a.scaled.position(x, y);
}

// Already in physical pixels, and where the saved window state has the frame.
json outer_size(const Asked& a) {
  const OuterFrame frame = outer_frame(a.window);
  return {{"width", frame.width}, {"height", frame.height}};
}

json outer_position(const Asked& a) {
  const OuterFrame frame = outer_frame(a.window);
  return {{"x", frame.x}, {"y", frame.y}};
}

template <GdkWindowState State>
json in_state(const Asked& a) {
  // The state was read when the Asked was built, so this only tests one flag of that snapshot.
  return (a.state & State) != 0;
}

json current_monitor(const Asked& a) {
  GdkWindow* gdk_window = gtk_widget_get_window(a.widget);
  // Without a GdkWindow there is nothing to place on a monitor, so the answer is null rather than
  // a refusal.
  if (!gdk_window) return nullptr;
  return monitor_json(gdk_display_get_monitor_at_window(gtk_widget_get_display(a.widget), gdk_window));
}

json available_monitors(const Asked& a) {
  GdkDisplay* display = gtk_widget_get_display(a.widget);
  json list = json::array();
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
    list.push_back(monitor_json(gdk_display_get_monitor(display, i)));
  return list;
}

json monitor_from_point(const Asked& a) {
  const auto px = pixel(a.call.args, "x");
  const auto py = pixel(a.call.args, "y");
  if (!px || !py) return nullptr;  // no monitor is that far out
  // The page speaks in physical pixels while monitor geometry is logical, so the point is divided
  // by the window's scale factor. At factor 2, x 3000 becomes 1500, which lies in a monitor
  // spanning 0 to 1920.
  const int x = *px / a.scaled.scale;
  const int y = *py / a.scaled.scale;
  GdkDisplay* display = gtk_widget_get_display(a.widget);
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    // The right and bottom edges are exclusive, so monitors side by side never both claim a point:
    // with widths of 1920, x 1919 is on the first and x 1920 on the second.
    if (x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height) return monitor_json(monitor);
  }
  return nullptr;
}

json cursor_position(const Asked& a) {
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(a.widget)));
  int x = 0, y = 0;
  // The null skips the screen output, which is not needed; x and y come back as logical values.
  gdk_device_get_position(pointer, nullptr, &x, &y);
  return a.scaled.position(x, y);
}

json all_windows(const Asked& a) {
  json labels = json::array();
  for (const auto& label : a.call.table.windows->labels()) labels.push_back(label);
  return labels;
}

constexpr CoreCommandEntry kWindowCommands[] = {
    {"plugin:window|title", on_window<title>},
    {"plugin:window|inner_size", on_window<inner_size>},
    {"plugin:window|inner_position", on_window<inner_position>},
    {"plugin:window|outer_size", on_window<outer_size>},
    {"plugin:window|outer_position", on_window<outer_position>},
    {"plugin:window|scale_factor", on_window<[](const Asked& a) -> json { return a.scaled.scale; }>},
    {"plugin:window|is_fullscreen", on_window<in_state<GDK_WINDOW_STATE_FULLSCREEN>>},
    {"plugin:window|is_maximized", on_window<in_state<GDK_WINDOW_STATE_MAXIMIZED>>},
    {"plugin:window|is_minimized", on_window<in_state<GDK_WINDOW_STATE_ICONIFIED>>},
    {"plugin:window|is_always_on_top", on_window<in_state<GDK_WINDOW_STATE_ABOVE>>},
    {"plugin:window|is_focused",
     on_window<[](const Asked& a) -> json { return gtk_window_is_active(a.window) != FALSE; }>},
    {"plugin:window|is_decorated",
     on_window<[](const Asked& a) -> json { return gtk_window_get_decorated(a.window) != FALSE; }>},
    {"plugin:window|is_resizable",
     on_window<[](const Asked& a) -> json { return gtk_window_get_resizable(a.window) != FALSE; }>},
    {"plugin:window|is_closable",
     on_window<[](const Asked& a) -> json { return gtk_window_get_deletable(a.window) != FALSE; }>},
    {"plugin:window|is_maximizable", on_window<[](const Asked& a) -> json {
       // Needs both the window's own entry and GTK's resizable flag, so a window that cannot be
       // resized is never reported as maximizable.
       return a.call.window.entry().maximizable && gtk_window_get_resizable(a.window);
     }>},
    {"plugin:window|is_minimizable",
     on_window<[](const Asked& a) -> json { return a.call.window.entry().minimizable; }>},
    {"plugin:window|is_visible",
     on_window<[](const Asked& a) -> json { return gtk_widget_get_visible(a.widget) != FALSE; }>},
    {"plugin:window|is_enabled",
     on_window<[](const Asked& a) -> json { return gtk_widget_get_sensitive(a.widget) != FALSE; }>},
    {"plugin:window|theme",
     on_window<[](const Asked& a) -> json { return prefers_dark(a.widget) ? "dark" : "light"; }>},
    {"plugin:window|get_all_windows", on_window<all_windows>},
    {"plugin:window|current_monitor", on_window<current_monitor>},
    {"plugin:window|primary_monitor", on_window<[](const Asked& a) -> json {
       // A display may have no primary monitor, in which case the page gets null.
       return monitor_json(gdk_display_get_primary_monitor(gtk_widget_get_display(a.widget)));
     }>},
    {"plugin:window|available_monitors", on_window<available_monitors>},
    {"plugin:window|monitor_from_point", on_window<monitor_from_point>},
    {"plugin:window|cursor_position", on_window<cursor_position>},
};

}  // namespace

// True lets run_core_command swap the caller for the window named by "label" before any of these
// commands runs.
CoreFamily window_family() { return {true, kWindowCommands}; }

}  // namespace shell::core_commands
