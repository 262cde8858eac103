#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

namespace shell {

enum class NoticeKind { Info, Question, Error };
// Where a bar sits over the page: what happened at the lower edge, what the window asks at the
// upper one, where the user's eyes are when the page has just asked for something.
enum class NoticeEdge { Bottom, Top };

struct NoticeButton {
  std::string label;
  std::function<void()> pressed;
};

struct Notice {
  NoticeKind kind = NoticeKind::Info;
  NoticeEdge edge = NoticeEdge::Bottom;
  std::string text;
  std::vector<NoticeButton> buttons;
  // The bar's own close button, or a newer bar taking its place; not after a button.
  std::function<void()> dismissed;
};

// A bar over an edge of the web view, in the overlay the window holds it in (the find bar's),
// with the notice's text, its buttons and a close button. It takes the place of a notice shown
// before at the same edge, and goes when it is closed or a button pressed. Over the page rather
// than beside it: the page keeps its size. Returns the bar, or null when the web view is in no
// overlay.
GtkWidget* show_notice(WebKitWebView* web_view, Notice notice);

// Puts `bar`, one of the window's own bars, at `edge` over the page, on the page's side of the
// notices there: a notice neither covers nor replaces it, and it is the caller's to destroy.
// False when the web view is in no overlay, and `bar` is destroyed.
bool add_edge_bar(WebKitWebView* web_view, NoticeEdge edge, GtkWidget* bar);

// A notice at the lower edge with at most one button.
void show_notice_bar(WebKitWebView* web_view, NoticeKind kind, const std::string& text, const std::string& button_label,
                     std::function<void()> on_button);

}  // namespace shell
