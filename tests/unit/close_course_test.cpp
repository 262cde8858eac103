// The course of a window's close: what the window does for each thing that happens on the way,
// whoever asked for the close and whatever the page and the user answer.

#include "shell/window/close_course.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using shell::CloseCourse;
using shell::CloseStep;

std::string name_of(CloseStep step) {
  switch (step) {
    case CloseStep::Hold:
      return "hold";
    case CloseStep::AskPage:
      return "ask page";
    case CloseStep::AskUser:
      return "ask user";
    case CloseStep::WaitForPage:
      return "wait for page";
    case CloseStep::GoAhead:
      return "go";
    case CloseStep::NotOurs:
      return "not ours";
  }
  return "?";
}

// Runs one event ("close", "agrees", "asks", "stay", "leave", "session", or "bound N": the
// N-th bound the course had armed passes) and names the step it gives.
std::string happen(CloseCourse& course, std::vector<unsigned>& armed, const std::string& event) {
  // This value remains only for an unknown event, which has already been recorded as a failure by
  // then.
  CloseStep step = CloseStep::Hold;
  if (event == "close") {
    step = course.close_requested();
  } else if (event == "agrees") {
    step = course.page_agreed();
  } else if (event == "asks") {
    step = course.page_asks();
  } else if (event == "stay" || event == "leave") {
    step = course.user_answered(event == "leave");
  } else if (event == "session") {
    // The call gives no step, so "-" is returned at once and no bound is recorded for it.
    course.close_without_asking();
    return "-";
  } else if (event.rfind("bound ", 0) == 0) {
    // Events count bounds from 1: "bound 2" takes the number after the six characters of "bound "
    // and reads armed[1]. A case naming a bound that was never armed makes at() throw, which fails
    // the test.
    step = course.bound_passed(armed.at(std::stoul(event.substr(6)) - 1));
  } else {
    ADD_FAILURE() << "no such event: " << event;
  }
  // These are the two steps after which the window waits for the page, so each starts a bound. The
  // round is read straight after the event and identifies that bound later: a bound from an
  // earlier round gives Hold when it passes.
  if (step == CloseStep::AskPage || step == CloseStep::WaitForPage) armed.push_back(course.round());
  return name_of(step);
}

TEST(CloseCourse, EachEventGivesTheStepTheWindowTakes) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> steps;  // event, the step it gives
  };
  // In the case where the user leaves, "close" arms round 1 and "leave" arms round 2, so "bound 1"
  // holds and "bound 2" goes ahead. Once a close has gone ahead, further closes go ahead without
  // asking, whereas answers from the page are no longer part of a close and give "not ours". An
  // answer from the user that arrives after the session has ended gives "hold", and the next close
  // still goes ahead.
  const Case cases[] = {
      {"a page without a question agrees", {{"close", "ask page"}, {"agrees", "go"}, {"close", "go"}}},
      {"the user stays, and is asked again the next time",
       {{"close", "ask page"},
        {"asks", "ask user"},
        {"stay", "hold"},
        {"close", "ask page"},
        {"asks", "ask user"},
        {"leave", "wait for page"},
        {"agrees", "go"},
        {"close", "go"}}},
      {"a page that never answers", {{"close", "ask page"}, {"bound 1", "go"}, {"close", "go"}}},
      {"the bound waits while the user decides, and again for the page after leaving",
       {{"close", "ask page"},
        {"asks", "ask user"},
        {"bound 1", "hold"},
        {"leave", "wait for page"},
        {"bound 1", "hold"},
        {"bound 2", "go"}}},
      {"the bound of a close the user stayed through does not cut the next one short",
       {{"close", "ask page"},
        {"asks", "ask user"},
        {"stay", "hold"},
        {"close", "ask page"},
        {"bound 1", "hold"},
        {"bound 2", "go"}}},
      {"closes asked for while the page or the user answers wait for that answer",
       {{"close", "ask page"},
        {"close", "hold"},
        {"asks", "ask user"},
        {"close", "hold"},
        {"leave", "wait for page"},
        {"close", "hold"},
        {"agrees", "go"}}},
      {"a page closing itself is not followed", {{"agrees", "not ours"}, {"close", "ask page"}, {"agrees", "go"}}},
      {"the page's question outside a close (a navigation) is the engine's",
       {{"asks", "not ours"}, {"close", "ask page"}, {"asks", "ask user"}}},
      {"the end of the session goes ahead under the question; a late answer changes nothing",
       {{"close", "ask page"},
        {"asks", "ask user"},
        {"session", "-"},
        {"close", "go"},
        {"stay", "hold"},
        {"close", "go"}}},
      {"the end of the session before anything", {{"session", "-"}, {"close", "go"}, {"asks", "not ours"}}},
      {"what comes after the close went ahead changes nothing",
       {{"close", "ask page"}, {"bound 1", "go"}, {"agrees", "not ours"}, {"asks", "not ours"}, {"close", "go"}}},
  };
  for (const auto& c : cases) {
    // Each case starts with a new course and an empty list, so its bounds are numbered from 1
    // again.
    CloseCourse course;
    std::vector<unsigned> armed;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const auto& [event, expected] = c.steps[i];
      // The loop goes on after a mismatch, and the course keeps its state from step to step, so
      // later failures in the same case may merely follow from the first.
      EXPECT_EQ(happen(course, armed, event), expected) << c.what << ", step " << i + 1 << " (" << event << ")";
    }
  }
}

}  // namespace
