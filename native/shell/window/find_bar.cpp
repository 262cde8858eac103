#include "shell/window/find_bar.h"

#include <string_view>

#include "shell/core/gobject_ref.h"
#include "shell/core/signal.h"

namespace shell {
namespace {

constexpr guint32 kFindOptions = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;

struct FindParts {
  WebKitWebView* web_view;
  WebKitFindController* finder;
  GtkEntry* field;
  GtkLabel* count;
};

void show_count(const FindParts& parts, guint count) {
  gtk_label_set_text(parts.count, match_count_text(count).c_str());
  GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(parts.field));
  if (count == 0)
    gtk_style_context_add_class(style, GTK_STYLE_CLASS_ERROR);
  else
    gtk_style_context_remove_class(style, GTK_STYLE_CLASS_ERROR);
}

void clear_count(const FindParts& parts) {
  gtk_label_set_text(parts.count, "");
  gtk_style_context_remove_class(gtk_widget_get_style_context(GTK_WIDGET(parts.field)), GTK_STYLE_CLASS_ERROR);
}

void search(const FindParts& parts) {
  const char* text = gtk_entry_get_text(parts.field);
  if (!*text) {
    webkit_find_controller_search_finish(parts.finder);
    clear_count(parts);
    return;
  }
  webkit_find_controller_search(parts.finder, text, kFindOptions, kMaxCountedMatches);
  webkit_find_controller_count_matches(parts.finder, text, kFindOptions, kMaxCountedMatches);
}

bool is_enter(guint keyval) {
  return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

void connect_finding(const FindParts& parts, GtkSearchBar* bar) {
  connect_signal<void(GtkSearchEntry*)>(parts.field, "search-changed", [parts](GtkSearchEntry*) { search(parts); });

  // GTK's entry takes Enter for itself; Shift+Enter it would let through to the page.
  connect_signal<gboolean(GtkWidget*, GdkEventKey*)>(
      parts.field, "key-press-event", [parts](GtkWidget*, GdkEventKey* event) -> gboolean {
        if (!is_enter(event->keyval) || !*gtk_entry_get_text(parts.field)) return FALSE;
        if (event->state & GDK_SHIFT_MASK)
          webkit_find_controller_search_previous(parts.finder);
        else
          webkit_find_controller_search_next(parts.finder);
        return TRUE;
      });
  // Ctrl+G and Ctrl+Shift+G, as GTK's search fields have them.
  connect_signal<void(GtkSearchEntry*)>(parts.field, "next-match",
                                        [parts](GtkSearchEntry*) { webkit_find_controller_search_next(parts.finder); });
  connect_signal<void(GtkSearchEntry*)>(parts.field, "previous-match", [parts](GtkSearchEntry*) {
    webkit_find_controller_search_previous(parts.finder);
  });

  connect_signal<void(WebKitFindController*, guint)>(parts.finder, "counted-matches",
                                                     [parts](WebKitFindController*, guint count) {
                                                       if (*gtk_entry_get_text(parts.field)) show_count(parts, count);
                                                     });
  connect_signal<void(WebKitFindController*)>(parts.finder, "failed-to-find-text", [parts](WebKitFindController*) {
    if (*gtk_entry_get_text(parts.field)) show_count(parts, 0);
  });

  // Opened again, it finds the last text again. Closed by Escape or by the window, the
  // highlights go and the page has the keys again.
  connect_signal<void(GtkSearchBar*, GParamSpec*)>(bar, "notify::search-mode-enabled",
                                                   [parts](GtkSearchBar* changed, GParamSpec*) {
                                                     if (gtk_search_bar_get_search_mode(changed)) {
                                                       search(parts);
                                                       return;
                                                     }
                                                     webkit_find_controller_search_finish(parts.finder);
                                                     gtk_widget_grab_focus(GTK_WIDGET(parts.web_view));
                                                   });
}

// GTK names the field's icons after their icon names ("edit-clear-symbolic"), and names them
// so again whenever the entry sets an icon, which the search field does at each change of its
// text; the clear icon's accessible is even made anew each time it comes back. So the names
// are given after GTK's own handler of every such change, to whichever icons are there.
void name_field_icons(GtkEntry* field, const FindBarTexts& texts) {
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(field));
  // The entry's accessible counts only the icons it shows, the primary one first.
  gint child = 0;
  for (const auto position : {GTK_ENTRY_ICON_PRIMARY, GTK_ENTRY_ICON_SECONDARY}) {
    if (gtk_entry_get_icon_storage_type(field, position) == GTK_IMAGE_EMPTY) continue;
    const auto icon = GRef<AtkObject>::adopt(atk_object_ref_accessible_child(accessible, child++));
    if (!icon) continue;
    const std::string& name = position == GTK_ENTRY_ICON_PRIMARY ? texts.search_icon : texts.clear_icon;
    const char* now = atk_object_get_name(icon.get());
    if (!now || name != now) atk_object_set_name(icon.get(), name.c_str());
  }
}

void name_parts(GtkEntry* field, const FindBarTexts& texts) {
  atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(field)), texts.field.c_str());
  name_field_icons(field, texts);
  connect_signal_after<void(GtkEntry*, GParamSpec*)>(field, "notify", [texts](GtkEntry* changed, GParamSpec* what) {
    if (std::string_view(what->name).find("icon") != std::string_view::npos) name_field_icons(changed, texts);
  });
}

}  // namespace

FindBarTexts FindBarTexts::english() { return {"Find on the page", "Search", "Clear"}; }

std::string match_count_text(guint count) {
  if (count > kMaxCountedMatches) return std::to_string(kMaxCountedMatches) + "+";
  return std::to_string(count);
}

FindBar add_find_bar(WebKitWebView* web_view, const FindBarTexts& texts) {
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(web_view));

  GtkWidget* field = gtk_search_entry_new();
  GtkWidget* count = gtk_label_new("");
  gtk_label_set_width_chars(GTK_LABEL(count), 5);
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  gtk_box_pack_start(GTK_BOX(row), field, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(row), count, FALSE, FALSE, 0);

  GtkWidget* bar = gtk_search_bar_new();
  gtk_container_add(GTK_CONTAINER(bar), row);
  gtk_search_bar_connect_entry(GTK_SEARCH_BAR(bar), GTK_ENTRY(field));  // Escape closes it
  // Over the page rather than above it: opening it does not resize the page.
  gtk_widget_set_halign(bar, GTK_ALIGN_END);
  gtk_widget_set_valign(bar, GTK_ALIGN_START);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), bar);

  const FindParts parts{web_view, webkit_web_view_get_find_controller(web_view), GTK_ENTRY(field), GTK_LABEL(count)};
  connect_finding(parts, GTK_SEARCH_BAR(bar));
  name_parts(GTK_ENTRY(field), texts);
  return FindBar{overlay, GTK_SEARCH_BAR(bar), GTK_ENTRY(field)};
}

void open_find_bar(const FindBar& find) {
  gtk_search_bar_set_search_mode(find.bar, TRUE);
  gtk_widget_grab_focus(GTK_WIDGET(find.field));
  gtk_editable_select_region(GTK_EDITABLE(find.field), 0, -1);
}

}  // namespace shell
