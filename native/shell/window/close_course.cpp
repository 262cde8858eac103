#include "shell/window/close_course.h"

namespace shell {

CloseStep CloseCourse::close_requested() {
  switch (phase_) {
    case Phase::Open:
      phase_ = Phase::AskingPage;
      ++round_;
      return CloseStep::AskPage;
    case Phase::AskingPage:
    case Phase::AskingUser:
      return CloseStep::Hold;  // asked already: the answer under way stands for this one too
    case Phase::GoingAhead:
      break;
  }
  return CloseStep::GoAhead;
}

CloseStep CloseCourse::page_agreed() {
  // A page that closes itself when nobody asked is not followed: a game page cannot end the
  // program.
  if (phase_ == Phase::Open || phase_ == Phase::GoingAhead) return CloseStep::NotOurs;
  phase_ = Phase::GoingAhead;
  return CloseStep::GoAhead;
}

CloseStep CloseCourse::page_asks() {
  // The question before a navigation, or one the page asks before closing itself, is the
  // web engine's.
  if (phase_ != Phase::AskingPage) return CloseStep::NotOurs;
  phase_ = Phase::AskingUser;
  return CloseStep::AskUser;
}

CloseStep CloseCourse::user_answered(bool leave) {
  if (phase_ != Phase::AskingUser) return CloseStep::Hold;
  if (!leave) {
    phase_ = Phase::Open;
    return CloseStep::Hold;
  }
  // The page still runs its unload handlers before it agrees, and may hang there too.
  phase_ = Phase::AskingPage;
  ++round_;
  return CloseStep::WaitForPage;
}

CloseStep CloseCourse::bound_passed(unsigned round) {
  // The bound is for a page that does not answer, not for a user who has not decided yet.
  if (phase_ != Phase::AskingPage || round != round_) return CloseStep::Hold;
  phase_ = Phase::GoingAhead;
  return CloseStep::GoAhead;
}

void CloseCourse::close_without_asking() { phase_ = Phase::GoingAhead; }

}  // namespace shell
