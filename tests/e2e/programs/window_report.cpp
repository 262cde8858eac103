// The program as built. It also prints what its main window does that the screen does not say
// in words, one line each, which the product never prints:
//   navigation <kind> <address>   every navigation the web view asks the policy about, in
//                                 the order asked (kind: link, reload, back-forward, other);
//   menu <action>,<action>,...    the items of a context menu as the window offers them;
//   find count <text>             the find bar's count as it changes, followed by
//   find names <role> <name>|...  the find field's accessible role and name, and its icons';
//   application name <name>       the application's accessible name, at the start;
//   muted <0|1>                   the web view's sound as WebKit has it: once as the window
//                                 is set up, then as it changes;
//   playing audio <0|1>           whether WebKit counts the page as playing sound, as it changes;
//   note <text>, note gone        the window's note as it shows, changes and goes;
//   link note <text>, link note gone   the same of the note of the link under the pointer;
//   load <started|finished> <address>  the top frame's loads, as WebKit tells of them.
// The accessible names are the ones the accessibility bridge reads, asked for in the process.

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "shell/window/window_note.h"
#include "src/app/app_context.h"
#include "src/app/run.h"
#include "src/main_window/main_window.h"

namespace {

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

const char* kind_of(WebKitNavigationType type) {
  switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
      return "link";
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
      return "reload";
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
      return "back-forward";
    default:
      return "other";
  }
}

// An emission hook runs before any handler, so it sees every decision, also those the
// window's own handler takes and ends there.
gboolean report_navigation(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count < 3 || g_value_get_enum(&values[2]) != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return TRUE;
  auto* decision = WEBKIT_NAVIGATION_POLICY_DECISION(g_value_get_object(&values[1]));
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  say(std::string("navigation ") + kind_of(webkit_navigation_action_get_navigation_type(action)) + " " +
      (uri ? uri : ""));
  return TRUE;  // stays for the next emission
}

gboolean report_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  GEnumClass* actions = G_ENUM_CLASS(g_type_class_ref(WEBKIT_TYPE_CONTEXT_MENU_ACTION));
  std::string line = "menu ";
  bool first = true;
  for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(node->data);
    if (webkit_context_menu_item_is_separator(item)) continue;
    const GEnumValue* value = g_enum_get_value(actions, webkit_context_menu_item_get_stock_action(item));
    line += (first ? "" : ",") + std::string(value ? value->value_nick : "unknown");
    first = false;
  }
  g_type_class_unref(actions);
  say(line);
  return FALSE;  // the menu shows as the window left it
}

void report_muted(WebKitWebView* web_view) {
  say(std::string("muted ") + (webkit_web_view_get_is_muted(web_view) ? "1" : "0"));
}

// `kind` is "note" or "link note"; it lives as long as the program.
void report_note(GtkWidget* note, gpointer kind) {
  say(std::string(static_cast<const char*>(kind)) + " " + gtk_label_get_text(GTK_LABEL(note)));
}

void watch_note(GtkWidget* note, const char* kind) {
  auto* data = const_cast<char*>(kind);
  g_signal_connect(note, "map", G_CALLBACK(report_note), data);
  g_signal_connect(
      note, "unmap",
      G_CALLBACK(+[](GtkWidget*, gpointer kind) { say(std::string(static_cast<const char*>(kind)) + " gone"); }), data);
  g_signal_connect(note, "notify::label", G_CALLBACK(+[](GtkWidget* label, GParamSpec*, gpointer kind) {
                     if (gtk_widget_get_mapped(label)) report_note(label, kind);
                   }),
                   data);
}

std::string role_and_name(AtkObject* accessible) {
  const char* name = atk_object_get_name(accessible);
  return std::string(atk_role_get_name(atk_object_get_role(accessible))) + " " + (name ? name : "");
}

// The field and what it holds, as an assistive technology walks them.
std::string accessible_names(GtkWidget* field) {
  AtkObject* accessible = gtk_widget_get_accessible(field);
  std::string line = role_and_name(accessible);
  for (gint i = 0; i < atk_object_get_n_accessible_children(accessible); ++i) {
    AtkObject* child = atk_object_ref_accessible_child(accessible, i);
    if (!child) continue;
    line += "|" + role_and_name(child);
    g_object_unref(child);
  }
  return line;
}

// The find bar's count is the one label in the window besides the notes, its field the one
// entry.
void find_parts(GtkWidget* widget, gpointer parts) {
  auto& [count, field] = *static_cast<std::pair<GtkWidget*, GtkWidget*>*>(parts);
  const std::string_view name = gtk_widget_get_name(widget);
  if (GTK_IS_LABEL(widget) && name == shell::WindowNote::kWidgetName)
    watch_note(widget, "note");
  else if (GTK_IS_LABEL(widget) && name == shell::LinkNote::kWidgetName)
    watch_note(widget, "link note");
  else if (GTK_IS_LABEL(widget))
    count = widget;
  if (GTK_IS_ENTRY(widget)) field = widget;
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), find_parts, parts);
}

void report_find_bar(GtkWidget* window) {
  std::pair<GtkWidget*, GtkWidget*> parts{nullptr, nullptr};
  find_parts(window, &parts);
  if (!parts.first || !parts.second) return;
  g_signal_connect(parts.first, "notify::label", G_CALLBACK(+[](GtkLabel* label, GParamSpec*, gpointer field) {
                     say(std::string("find count ") + gtk_label_get_label(label));
                     say("find names " + accessible_names(static_cast<GtkWidget*>(field)));
                   }),
                   parts.second);
}

}  // namespace

int main() {
  qiro::run_with(qiro::app_context(), [](const shell::AppHandle& app) {
    g_signal_add_emission_hook(g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW), 0, report_navigation, nullptr,
                               nullptr);
    const auto window = app.window(qiro::kMainWindowLabel);
    if (!window) return;
    g_signal_connect(window->web_view(), "context-menu", G_CALLBACK(report_menu), nullptr);
    report_find_bar(GTK_WIDGET(window->gtk_window()));
    const char* name = atk_object_get_name(atk_get_root());
    say(std::string("application name ") + (name ? name : ""));
    WebKitWebView* web_view = window->web_view();
    report_muted(web_view);
    g_signal_connect(web_view, "notify::is-muted",
                     G_CALLBACK(+[](WebKitWebView* view, GParamSpec*, gpointer) { report_muted(view); }), nullptr);
    g_signal_connect(
        web_view, "load-changed", G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer) {
          if (event != WEBKIT_LOAD_STARTED && event != WEBKIT_LOAD_FINISHED) return;
          const char* uri = webkit_web_view_get_uri(view);
          say(std::string("load ") + (event == WEBKIT_LOAD_STARTED ? "started " : "finished ") + (uri ? uri : ""));
        }),
        nullptr);
    g_signal_connect(web_view, "notify::is-playing-audio", G_CALLBACK(+[](WebKitWebView* view, GParamSpec*, gpointer) {
                       say(std::string("playing audio ") + (webkit_web_view_is_playing_audio(view) ? "1" : "0"));
                     }),
                     nullptr);
  });
}
