#pragma once

namespace shell {

// What the window does next in the course of a close.
enum class CloseStep {
  Hold,         // keep the window open; nothing to do now
  AskPage,      // keep the window open, ask the page (its beforeunload) and arm the bound of round()
  AskUser,      // put the page's question to the user; the bound waits for them
  WaitForPage,  // the user chose to leave: arm the bound of round() again for the page's last word
  GoAhead,      // let the window close
  NotOurs,      // not part of a close the window asked for: as it would go without it
};

// The course of one window's close, apart from GTK and WebKit. A close the user or the
// desktop asks for goes through the page first; a page that asks to stay has its question
// put to the user, who may stay; a page that does not answer within a bound is not waited
// for, though a user deciding is; a session that ends goes ahead without asking anyone.
// Main thread only, like the window.
class CloseCourse {
 public:
  // The user or the desktop asks to close the window (a delete event).
  CloseStep close_requested();
  // The page agreed to close (after it was asked, or on its own through window.close()).
  CloseStep page_agreed();
  // The page asks whether to leave it.
  CloseStep page_asks();
  // The user's answer to the page's question.
  CloseStep user_answered(bool leave);
  // The bound armed for `round` has passed. A bound of an earlier round changes nothing.
  CloseStep bound_passed(unsigned round);
  // The session is ending: the close goes ahead now, whatever was under way.
  void close_without_asking();

  // The round the last AskPage or WaitForPage armed a bound for.
  unsigned round() const { return round_; }

 private:
  enum class Phase { Open, AskingPage, AskingUser, GoingAhead };

  Phase phase_ = Phase::Open;
  unsigned round_ = 0;
};

}  // namespace shell
