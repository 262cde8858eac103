#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/window/web_view_events.h"
#include "url/url.h"

namespace shell {

// The words of the window's notes. English unless the program gives others.
struct NoteTexts {
  std::string leave_fullscreen;  // once the window has gone full screen
  std::string sound_off;
  std::string sound_on;
  static NoteTexts english();
};

// What a note is about: a note goes early only when what it was about has ended.
enum class NoteTopic { Fullscreen, Sound, Program };

// What a click on the note does. Through: the pointer goes through it to the page, as if it
// were not there. TakesAway: a click on the note takes it away, and the page under it does not
// get the click; while the pointer rests on it, it stays, and its time starts again when the
// pointer leaves: a user reading it with the pointer on it is not cut short.
enum class NoteClick { Through, TakesAway };

// A short note in the middle of the top of the page: small, dark, and gone by itself after
// kShownFor, or kClickAwayShownFor for one that a click takes away: a sentence to read rather
// than a word, which the user need not wait out. It is never in the way: it never takes the keyboard's focus, it lies
// over the page rather than beside it, so the page keeps its size, and unless it is to be clicked away the pointer goes
// through it. One at a time: a new note takes the place of the one shown.
class WindowNote : public std::enable_shared_from_this<WindowNote> {
 public:
  static constexpr std::chrono::milliseconds kShownFor{3000};
  static constexpr std::chrono::milliseconds kClickAwayShownFor{5000};
  // The widget's name, for styling and for finding it.
  static constexpr const char* kWidgetName = "window-note";

  // A hidden note over the child of `overlay` (the find bar's). It lives as long as the overlay.
  static std::shared_ptr<WindowNote> attach(GtkOverlay* overlay);

  void show(const std::string& text, NoteTopic topic, NoteClick click = NoteClick::Through);
  // Takes the note away at once if it is about `topic`.
  void end(NoteTopic topic);

 private:
  bool clicked(const GdkEventButton& event);
  void pointer_crossed(const GdkEventCrossing& event);
  void go_after(std::chrono::milliseconds time);

  GtkWidget* label_ = nullptr;     // borrowed from GTK; null once the overlay is gone
  GtkOverlay* overlay_ = nullptr;  // the label's: there as long as it is
  NoteClick click_ = NoteClick::Through;
  NoteTopic topic_ = NoteTopic::Sound;
  bool pointer_on_ = false;
  unsigned timers_ = 0;  // how many times were started: an earlier one leaves the note to a later one
};

// A smaller note in the bottom left corner of the page, dark like the window's note and as
// little in the way, shown for as long as it is told to.
class LinkNote {
 public:
  static constexpr const char* kWidgetName = "link-note";

  // A hidden note over the child of `overlay`. It lives as long as the overlay.
  static std::shared_ptr<LinkNote> attach(GtkOverlay* overlay);

  void show(const std::string& text);
  void hide();

 private:
  GtkWidget* label_ = nullptr;  // borrowed from GTK; null once the overlay is gone
};

// While the pointer is on a link, a LinkNote over the page in `words` for it; none, or no
// words for that link, show no note. The note goes when the pointer leaves the link and when a
// new document takes the page's place.
void attach_link_notes(GtkOverlay* overlay, WebViewEvents& events,
                       std::function<std::optional<std::string>(const url::Url& link)> words);

}  // namespace shell
