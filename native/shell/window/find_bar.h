#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace shell {

// At most this many matches are counted; more show as "1000+".
inline constexpr guint kMaxCountedMatches = 1000;

// The count beside the find field: nothing before a search, the number of matches after it.
// `count` is WebKit's, G_MAXUINT for more than the limit.
std::string match_count_text(guint count);

// What assistive technology calls the bar's parts: the field, and the two icons in it (the
// magnifier before the text, the button that clears it after).
struct FindBarTexts {
  std::string field;
  std::string search_icon;
  std::string clear_icon;

  // Out of line, as DownloadTexts::english.
  static FindBarTexts english();
};

// Widgets borrowed from GTK; they live as long as the window that holds `content`.
struct FindBar {
  GtkWidget* content = nullptr;  // the web view with the bar over it: what goes into the window
  GtkSearchBar* bar = nullptr;
  GtkEntry* field = nullptr;
};

// A find bar over the top right corner of the web view, hidden until opened: typing searches
// the page (any case, wrapping around), Enter and Shift+Enter go to the next and previous
// match, the number of matches shows beside the field, Escape closes it and gives the focus
// back to the page. Its parts have `texts` for their accessible names.
FindBar add_find_bar(WebKitWebView* web_view, const FindBarTexts& texts);

// Shows the bar with the cursor in its field, the last search selected.
void open_find_bar(const FindBar& find);

}  // namespace shell
