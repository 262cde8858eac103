#include "shell/window/find_bar.h"

#include <memory>
#include <string_view>

#include "shell/core/gobject_ref.h"
#include "shell/core/signal.h"

namespace shell {
namespace {

constexpr guint32 kFindOptions = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;

// While the bar is open, the match it is on is the page's selection, drawn unfocused (the field
// has the keys): in the web engine's own colours that is a faint shade, invisible on a dark
// page, and the engine draws the other matches in nothing at all. So, as browsers draw them,
// the match the bar is on is orange and the others yellow, with black letters: they stand out
// on dark pages and light ones, and from each other.
constexpr const char* kMatchColours =
    "::selection { background-color: #ff9632 !important; color: #000000 !important; }\n"
    "::highlight(find-bar-matches) { background-color: #ffff00 !important; color: #000000 !important; }";

// The other matches, marked in the page's main frame for the style above. In a world of the
// bar's own, so the page's scripts cannot change what it finds; as the bar's search, any case.
// A search goes on from the page's selection, and the match the bar is on is that selection: it
// is taken away first, so that a search for a text starts at the page's first match, which is
// the one the bar counts from. Run before the search is asked for, it is done before the web
// process takes up the search.
constexpr const char* kMarkMatches = R"js(
if (text) getSelection()?.removeAllRanges();
if (!globalThis.CSS || !CSS.highlights) return;
// Emptied before it goes: the engine draws the ranges a highlight loses again, not those of one
// taken away whole.
CSS.highlights.get("find-bar-matches")?.clear();
CSS.highlights.delete("find-bar-matches");
if (!text) return;
const wanted = text.toLocaleLowerCase();
const skipped = "script, style, noscript, template, textarea";
const walker = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_TEXT, {
  acceptNode: (node) => node.parentElement && !node.parentElement.closest(skipped)
    ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_REJECT,
});
const ranges = [];
for (let node; ranges.length < limit && (node = walker.nextNode());) {
  const data = node.data.toLocaleLowerCase();
  if (data.length !== node.data.length) continue;  // offsets that case changes would shift
  for (let at = data.indexOf(wanted); at >= 0 && ranges.length < limit; at = data.indexOf(wanted, at + wanted.length)) {
    const range = new Range();
    range.setStart(node, at);
    range.setEnd(node, at + wanted.length);
    ranges.push(range);
  }
}
if (ranges.length) CSS.highlights.set("find-bar-matches", new Highlight(...ranges));
)js";

constexpr const char* kFindBarWorld = "find-bar";

// An empty text takes the marks away.
void mark_matches(WebKitWebView* web_view, const char* text) {
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "text", "s", text);
  g_variant_dict_insert(&arguments, "limit", "u", kMaxCountedMatches);
  webkit_web_view_call_async_javascript_function(web_view, kMarkMatches, -1, g_variant_dict_end(&arguments),
                                                 kFindBarWorld, nullptr, nullptr, nullptr, nullptr);
}

// At the page's own level: the letters' colour of a highlight in a user-level sheet is not drawn.
std::shared_ptr<WebKitUserStyleSheet> match_colours() {
  return std::shared_ptr<WebKitUserStyleSheet>(
      webkit_user_style_sheet_new(kMatchColours, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_AUTHOR,
                                  nullptr, nullptr),
      webkit_user_style_sheet_unref);
}

void show_match_colours(WebKitWebView* web_view, WebKitUserStyleSheet* sheet, bool shown) {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(web_view);
  if (shown)
    webkit_user_content_manager_add_style_sheet(content, sheet);
  else
    webkit_user_content_manager_remove_style_sheet(content, sheet);
}

// Shared by the bar's handlers, which live as long as its widgets.
struct FindParts {
  WebKitWebView* web_view;
  WebKitFindController* finder;
  GtkEntry* field;
  GtkLabel* count;
  std::string of;
  std::shared_ptr<MatchPosition> position = std::make_shared<MatchPosition>();
  std::shared_ptr<WebKitUserStyleSheet> colours = match_colours();
};

void show_position(const FindParts& parts) { gtk_label_set_text(parts.count, parts.position->text(parts.of).c_str()); }

void show_count(const FindParts& parts, guint count) {
  parts.position->counted(count);
  show_position(parts);
  GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(parts.field));
  if (count == 0)
    gtk_style_context_add_class(style, GTK_STYLE_CLASS_ERROR);
  else
    gtk_style_context_remove_class(style, GTK_STYLE_CLASS_ERROR);
}

void clear_count(const FindParts& parts) {
  parts.position->restart();
  gtk_label_set_text(parts.count, "");
  gtk_style_context_remove_class(gtk_widget_get_style_context(GTK_WIDGET(parts.field)), GTK_STYLE_CLASS_ERROR);
}

void search(const FindParts& parts) {
  const char* text = gtk_entry_get_text(parts.field);
  mark_matches(parts.web_view, text);
  if (!*text) {
    webkit_find_controller_search_finish(parts.finder);
    clear_count(parts);
    return;
  }
  parts.position->restart();
  webkit_find_controller_search(parts.finder, text, kFindOptions, kMaxCountedMatches);
  webkit_find_controller_count_matches(parts.finder, text, kFindOptions, kMaxCountedMatches);
}

void step(const FindParts& parts, bool forward) {
  if (!*gtk_entry_get_text(parts.field)) return;
  if (forward) {
    parts.position->next();
    webkit_find_controller_search_next(parts.finder);
  } else {
    parts.position->previous();
    webkit_find_controller_search_previous(parts.finder);
  }
  show_position(parts);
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
        step(parts, !(event->state & GDK_SHIFT_MASK));
        return TRUE;
      });
  // Ctrl+G and Ctrl+Shift+G, as GTK's search fields have them.
  connect_signal<void(GtkSearchEntry*)>(parts.field, "next-match", [parts](GtkSearchEntry*) { step(parts, true); });
  connect_signal<void(GtkSearchEntry*)>(parts.field, "previous-match",
                                        [parts](GtkSearchEntry*) { step(parts, false); });

  connect_signal<void(WebKitFindController*, guint)>(parts.finder, "counted-matches",
                                                     [parts](WebKitFindController*, guint count) {
                                                       if (*gtk_entry_get_text(parts.field)) show_count(parts, count);
                                                     });
  connect_signal<void(WebKitFindController*)>(parts.finder, "failed-to-find-text", [parts](WebKitFindController*) {
    if (*gtk_entry_get_text(parts.field)) show_count(parts, 0);
  });

  // Opened again, it searches for what its field holds (GTK's search bar empties the field on
  // Escape). Closed by Escape or by the window, the highlights go and the page has the keys again.
  connect_signal<void(GtkSearchBar*, GParamSpec*)>(bar, "notify::search-mode-enabled",
                                                   [parts](GtkSearchBar* changed, GParamSpec*) {
                                                     if (gtk_search_bar_get_search_mode(changed)) {
                                                       show_match_colours(parts.web_view, parts.colours.get(), true);
                                                       search(parts);
                                                       return;
                                                     }
                                                     // The marks go before their colours do, so the
                                                     // page is drawn again without them.
                                                     webkit_find_controller_search_finish(parts.finder);
                                                     mark_matches(parts.web_view, "");
                                                     show_match_colours(parts.web_view, parts.colours.get(), false);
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

FindBarTexts FindBarTexts::english() { return {"Find on the page", "Search", "Clear", "of"}; }

void MatchPosition::restart() {
  steps_ = 0;
  total_.reset();
}

void MatchPosition::counted(guint total) { total_ = total; }

std::string MatchPosition::text(std::string_view of) const {
  if (!total_) return "";
  const bool over = *total_ > kMaxCountedMatches;
  std::string count = over ? std::to_string(kMaxCountedMatches) + "+" : std::to_string(*total_);
  if (*total_ == 0) return "0 " + std::string(of) + " 0";
  long long current = steps_;
  if (!over) {
    current %= *total_;
    if (current < 0) current += *total_;
  } else if (current < 0) {
    return count;  // back past the first: somewhere after the counted ones
  }
  return std::to_string(current + 1) + " " + std::string(of) + " " + count;
}

FindBar add_find_bar(WebKitWebView* web_view, const FindBarTexts& texts) {
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(web_view));

  GtkWidget* field = gtk_search_entry_new();
  GtkWidget* count = gtk_label_new("");
  gtk_label_set_width_chars(GTK_LABEL(count), 10);  // "100 of 100" without the bar growing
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

  const FindParts parts{web_view, webkit_web_view_get_find_controller(web_view), GTK_ENTRY(field), GTK_LABEL(count),
                        texts.of};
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
