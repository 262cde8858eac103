#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/window/downloads/download_hook.h"
#include "shell/window/find_bar.h"
#include "shell/window/permission_prompt.h"
#include "shell/window/web_view_events.h"
#include "shell/window/window_note.h"
#include "url/url.h"

namespace shell {

class WindowHandle;

// What WebKit tells of a navigation or new-window request besides its target.
struct NavigationFacts {
  // The user's click or key started it, or a script that their action ran.
  bool user_gesture = false;
};

// A permission request as the hook is asked about it.
enum class PermissionKind { Microphone, Camera, DisplayCapture, Geolocation, Notifications, PointerLock, Other };
// Default leaves the request to the web engine's own handling; AskUser leaves it to the user,
// whom the window asks (a kind the window has no question for is denied).
enum class PermissionAnswer { Allow, Deny, Default, AskUser };

// Why a load failed, as far as a program needs to know.
enum class LoadFailure {
  Network,    // the server was not reached or the connection broke: refused, unreachable, name
              // not found, TLS handshake, timed out
  Cancelled,  // stopped on purpose, by the user or by a newer load
  Refused,    // a navigation policy, or the web engine's own rules, would not load it
  Other,
};

// The words of the question the window asks when a page that is being closed asks to stay.
struct CloseTexts {
  std::string question;
  std::string stay;
  std::string leave;

  // The words in English, for a program that gives none (out of line, as DownloadTexts').
  static CloseTexts english();
};

// What the program attaches to a window's web view when it builds the window. Each hook is
// called on the main thread and lives as long as the web view.
struct WebViewHooks {
  // Before every navigation of the web view, top frame and sub-frames alike. A target that
  // does not parse as a URL proceeds without asking.
  std::function<NavigationAnswer(const WindowHandle&, const url::Url& target, const NavigationFacts&)> navigation;
  // A page asked for a new window, with or without a click. It is refused whatever the hook
  // does: no second window or web view is ever created. A target that does not parse is
  // refused without asking.
  std::function<void(const WindowHandle&, const url::Url& target, const NavigationFacts&)> new_window;
  // The main frame committed a new document, at `address` as WebKit reports it. Navigations
  // that end without one (a frame's, an answer with no content) do not count.
  std::function<void(const WindowHandle&, std::string_view address)> document_committed;
  // The document title changed; `title` is empty when the page has none.
  std::function<void(const WindowHandle&, const std::string& title)> title_changed;
  // A page asked for a permission.
  std::function<PermissionAnswer(const WindowHandle&, PermissionKind)> permission;
  // The user answered the window's question about a permission the hook left to them.
  std::function<void(const WindowHandle&, PermissionKind, bool allowed)> permission_answered;
  // Without them, the question is in English and names the window by its entry's title.
  std::optional<PermissionTexts> permission_texts;
  // A download is about to start. Without this hook every download is refused.
  std::function<DownloadAnswer(const WindowHandle&, const DownloadStart&)> download;
  DownloadTexts download_texts = DownloadTexts::english();
  // What assistive technology calls the find bar's parts.
  FindBarTexts find_bar_texts = FindBarTexts::english();
  // The words of the window's notes (full screen, sound).
  NoteTexts note_texts = NoteTexts::english();
  // The words of the note in the bottom left corner of the page while the pointer is on a link
  // to `link`; none shows no note. Without this hook no link has one.
  std::function<std::optional<std::string>(const url::Url& link)> link_note;
  // Whether a load of the top frame at `target` shows its progress along the top of the page
  // once it has taken longer than kLoadProgressDelay (load_progress.h). Without this hook no
  // load does.
  std::function<bool(const url::Url& target)> shows_load_progress;
  CloseTexts close_texts = CloseTexts::english();
  // A load of the top frame failed before any of it was shown; `failing` is its address. True
  // when the program shows something in its place; false leaves the web engine's error page.
  std::function<bool(const WindowHandle&, const url::Url& failing, LoadFailure why)> load_failed;
  // The web process that drew the page has ended: it crashed, was killed, or the web engine
  // ended it (over its memory limit, say). Nothing live shows until something loads again.
  // `shown` is the address of the page it showed, the history's current entry, if there is one.
  std::function<void(const WindowHandle&, const std::optional<url::Url>& shown)> web_process_ended;
};

}  // namespace shell
