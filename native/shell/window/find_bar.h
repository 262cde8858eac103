#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// At most this many matches are counted; more show as "1000+".
inline constexpr guint kMaxCountedMatches = 1000;

// Which match of how many the find bar is on, for "2 of 8". WebKit counts the matches but does
// not say which one it shows; a search starts at the page's first match and its steps wrap
// around, so the bar follows the steps it asks for. The count may come before or after steps.
class MatchPosition {
 public:
  // A search for a text, new or again: at the first match, the matches not yet counted.
  void restart();
  // WebKit's count: G_MAXUINT for more than kMaxCountedMatches.
  void counted(guint total);
  void next() { ++steps_; }
  void previous() { --steps_; }

  // "2 of 8" with `of` between; nothing before the count; only the count once a step back
  // from the first of more matches than were counted left the place unknown.
  std::string text(std::string_view of) const;

 private:
  long long steps_ = 0;  // from the first match, forward
  std::optional<guint> total_;
};

// The bar's words: what assistive technology calls its parts (the field, and the two icons in
// it: the magnifier before the text, the button that clears it after), and its count's.
struct FindBarTexts {
  std::string field;
  std::string search_icon;
  std::string clear_icon;
  // Between the match the bar is on and the count: "2 of 8".
  std::string of;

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
// match, which match of how many shows beside the field ("2 of 8"), Escape closes it and gives
// the focus back to the page. The matches are drawn in colours of the bar's own that stand out
// on dark pages and light ones. Its parts have `texts` for their accessible names.
FindBar add_find_bar(WebKitWebView* web_view, const FindBarTexts& texts);

// Shows the bar with the cursor in its field, the last search selected.
void open_find_bar(const FindBar& find);

}  // namespace shell
