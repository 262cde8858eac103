#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "url/url.h"

namespace shell {

enum class NavigationAnswer { Allow, Cancel };

// A request to show a page, in this web view or in a new window, as every part that cares sees
// it.
struct NavigationRequest {
  std::string address;             // as WebKit has it; empty when it gave none
  std::optional<url::Url> target;  // the address parsed; none when it is no URL
  // The user's click or key started it, or a script that their action ran.
  bool user_gesture = false;
  // For a new window (a link's target, window.open), not for this web view.
  bool new_window = false;
};

// A stage of a load of the top frame, as WebKit reports it.
enum class LoadStage { Started, Redirected, Committed, Finished };

// What becomes of a permission request. Asking: the handler has taken the request (a reference
// to it) and answers it later, once the user has.
enum class PermissionOutcome { Granted, Denied, Unanswered, Asking };

// Every signal of one web view, connected once, here. The window's parts and the facilities
// take part in its events through this object, never through WebKit's signals: where several
// take part in one event, the order is the one written beside the event below, not the order
// in which they were added. Two kinds of part: watchers see an event and change nothing of it,
// all of them, in the order added; a handler decides, and an event has at most one. Whatever
// a part throws is reported at its own edge (core/c_entry.h) and the event goes on without
// it, a handler's with the answer that lets nothing through. Main thread only.
class WebViewEvents {
 public:
  // Connects to every signal below. The parts are let go when the web view is destroyed.
  static WebViewEvents attach(WebKitWebView* web_view);
  // Connected to nothing: adding a part to it is a failed check.
  WebViewEvents() = default;

  // Requests to show a page. Each one passes, in this order:
  //   1. every request watcher (the downloads' log of who started what);
  //   2. the refusals, until one refuses (the loads the window asked for only to open a
  //      connection), which ends it;
  //   3. the navigation handler, for a navigation of this web view: none, or a target that
  //      is no URL, leaves it to WebKit; a failing handler cancels it. For a new window, the
  //      new-window handler, and then it is refused whatever the handler did: no web view is
  //      ever made for it.
  void watch_requests(std::function<void(const NavigationRequest&)> watcher);
  void refuse_requests(std::function<bool(const NavigationRequest&)> refuses);
  void handle_navigation(std::function<NavigationAnswer(const NavigationRequest&)> handler);
  void handle_new_window(std::function<void(const NavigationRequest&)> handler);

  // The answer for the top frame's page has come, and its document does not exist yet (the
  // page zoom). `address` is the request's. WebKit decides what becomes of it.
  void watch_responses(std::function<void(std::string_view address)> watcher);

  // Each stage of the top frame's loads; `address` is the web view's at that stage, after
  // redirects at Committed. Navigations that end without a document (a frame's, an answer
  // with no content) have no Committed stage.
  void watch_loads(std::function<void(LoadStage, std::string_view address)> watcher);
  // How far the top frame's load has come, as WebKit estimates it (0 to 1), each time the
  // estimate changes; each load starts it again.
  void watch_load_progress(std::function<void(double progress)> watcher);
  // A load of the top frame failed before any of it showed, at `failing`. The handler answers
  // true when it shows something in its place; false (or none) leaves WebKit's error page.
  void handle_load_failure(std::function<bool(std::string_view failing, const GError& error)> handler);
  // The web process that drew the page ended: a crash, a kill, the engine ending it.
  void watch_web_process_ended(std::function<void()> watcher);

  // What a page asks of the window. Permissions the handler leaves unanswered, or all of them
  // without a handler, go WebKit's way; a failing handler denies.
  void handle_permissions(std::function<PermissionOutcome(WebKitPermissionRequest*)> handler);
  // A page's alert, confirm and prompt. True when the handler shows the dialog; false leaves
  // it to WebKit.
  void handle_script_dialogs(std::function<bool(WebKitScriptDialog*)> handler);
  // The page asks whether to leave it (its beforeunload handler wants to stay): never the
  // script-dialog handler's. True when the handler asks the user; false leaves it to WebKit.
  void handle_leave_question(std::function<bool(WebKitScriptDialog*)> handler);
  // The page agreed to close: after webkit_web_view_try_close (its beforeunload let it, or the
  // user did), or when its script called window.close(). WebKit itself closes nothing.
  void watch_close(std::function<void()> watcher);
  // Trims the page's context menu; true when nothing is left to show.
  void handle_context_menu(std::function<bool(WebKitContextMenu*)> handler);
  // A page whose origin may show notifications shows one. True when the handler shows it;
  // false (or none) leaves it to WebKit.
  void handle_notifications(std::function<bool(WebKitNotification*)> handler);
  // The page's title changed; empty when it has none.
  void watch_title(std::function<void(std::string_view title)> watcher);
  void watch_zoom_level(std::function<void(double level)> watcher);
  // A page asked for full screen (an element's requestFullscreen). WebKit makes the window full
  // screen after every watcher has seen it.
  void watch_page_fullscreen(std::function<void()> watcher);
  // The web view's sound was turned off or on, by whatever turned it.
  void watch_muted(std::function<void(bool muted)> watcher);

  // Each download this web view starts. Without a handler, or when it fails, it is cancelled
  // before it writes anything: WebKit's own course would save it silently.
  void handle_downloads(std::function<void(WebKitDownload*)> handler);

  // The pointer came onto a link, or left one for whatever else is under it: `link` is the
  // link's address as the page has it, empty where the pointer is on no link. WebKit tells only
  // of changes, after the page has had the pointer's move.
  void watch_pointer_link(std::function<void(std::string_view link)> watcher);

  // The pointer, before the page has it: true takes the event from the page.
  void handle_buttons(std::function<bool(const GdkEventButton&)> handler);
  void handle_scrolling(std::function<bool(const GdkEventScroll&)> handler);

  // The web view is going: the last event a part hears, before every part is let go.
  void watch_destroyed(std::function<void()> watcher);

  struct Parts;  // every watcher and handler, shared with the signal connections

 private:
  explicit WebViewEvents(std::shared_ptr<Parts> parts) : parts_(std::move(parts)) {}
  Parts& parts() const;

  std::shared_ptr<Parts> parts_;
};

}  // namespace shell
