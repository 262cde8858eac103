#pragma once

#include <webkit2/webkit2.h>

#include <deque>
#include <span>
#include <string>
#include <string_view>

namespace shell {

// WebKit opens a connection to the address of a load the program asks for as soon as its
// network process runs, before the web process has even started; a load that a page starts
// itself (the splash page moving to the site) connects only when the page gets there. So a
// window whose first page is packaged first asks for each origin it will move to, and at once
// for its own page instead: each origin's connection opens while the packaged page loads, and
// the navigations asked for first are refused before they send anything.
class ConnectionWarmUp {
 public:
  // `address` was asked for only to open its connection.
  void asked_for(std::string address) { asked_.push_back(std::move(address)); }

  // Whether a navigation to `address` was asked for so and is to be refused. The navigations
  // come in the order they were asked for, and WebKit may drop a replaced load without asking
  // about it; so any other navigation ends the warm-up.
  bool take(std::string_view address);

 private:
  std::deque<std::string> asked_;
};

// Asks `web_view` for each origin's root, each load replaced by the next; right before the
// window's first load.
void ask_for_connections(WebKitWebView* web_view, ConnectionWarmUp& warm_up, std::span<const std::string> origins);

}  // namespace shell
