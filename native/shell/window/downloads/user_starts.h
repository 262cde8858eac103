#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace shell {

// Whether the user started the loads a web view made last, address by address. WebKit tells
// it for each navigation (a click, or a script in a click's handler) and not for a download,
// which names only its address; so a download counts as the user's when the last load of its
// address was. Kept for the most recent addresses only: one that has dropped out counts as
// not the user's, so forgetting can refuse a download but never let one through.
class UserStarts {
 public:
  static constexpr std::size_t kKept = 32;

  // A navigation to `url`; `by_user` is WebKit's word on whether a gesture started it. It
  // replaces what was known of that address, except that the load a new-window request hands
  // on to the window (which WebKit starts with no gesture of its own) keeps the request's word.
  void navigation(std::string_view url, bool by_user);
  // A request for a new window showing `url`, which the window loads itself.
  void new_window(std::string_view url, bool by_user);

  // Whether the user started the load of `url`; what was known of it is used up.
  bool take(std::string_view url);

 private:
  struct Start {
    std::string url;
    bool by_user;
    bool handed_on;  // a new-window request's, waiting for the window's own load
  };
  void remember(Start start);

  std::deque<Start> recent_;
};

}  // namespace shell
