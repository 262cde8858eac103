#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "shell/window/web_view_events.h"

namespace shell {

// The words of the window's own question about a page's request. `notifications` names the
// program, as the question is the program's and not the page's.
struct PermissionTexts {
  std::string notifications;
  std::string allow;
  std::string block;

  static PermissionTexts english(const std::string& program);
};

// Asks the user, in a bar over the top of the page, whether its request for a permission is
// granted. Requests that come while it asks wait for the same answer. A new document, the bar
// closed without an answer or the web view's end refuse them and tell nobody: only an answer
// the user gave is one to keep. Main thread only.
class PermissionPrompt {
 public:
  using Answered = std::function<void(bool allowed)>;

  static std::shared_ptr<PermissionPrompt> attach(WebKitWebView* web_view, WebViewEvents& events,
                                                  PermissionTexts texts);

  // Takes `request` and returns Asking; a request of a kind it has no question for is Denied.
  // `answered` hears the user's answer after the request has it.
  PermissionOutcome ask(WebKitPermissionRequest* request, Answered answered);

  struct State;
  explicit PermissionPrompt(std::shared_ptr<State> state) : state_(std::move(state)) {}

 private:
  std::shared_ptr<State> state_;
};

}  // namespace shell
