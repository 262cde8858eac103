/*
 * Keeps a list of addresses, oldest first and none twice, which navigations and new-window
 * requests fill and take() uses up.
 */
#include "shell/window/downloads/user_starts.h"

#include <algorithm>

namespace shell {

void UserStarts::remember(Start start) {
  // Removing the old entry also moves a repeated address to the back, so it drops out later.
  std::erase_if(recent_, [&](const Start& s) { return s.url == start.url; });
  recent_.push_back(std::move(start));
  if (recent_.size() > kKept) recent_.pop_front();
}

void UserStarts::navigation(std::string_view url, bool by_user) {
  const auto known = std::find_if(recent_.begin(), recent_.end(), [&](const Start& s) { return s.url == url; });
  if (known != recent_.end() && known->handed_on && !by_user) {
    // Good for one load: the next navigation here without a gesture records false.
    known->handed_on = false;
    return;
  }
  remember({std::string(url), by_user, false});
}

void UserStarts::new_window(std::string_view url, bool by_user) { remember({std::string(url), by_user, by_user}); }

bool UserStarts::take(std::string_view url) {
  const auto known = std::find_if(recent_.begin(), recent_.end(), [&](const Start& s) { return s.url == url; });
  if (known == recent_.end()) return false;
  // Copied first, since erasing invalidates `known`.
  const bool by_user = known->by_user;
  recent_.erase(known);
  return by_user;
}

}  // namespace shell
