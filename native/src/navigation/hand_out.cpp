/*
 * Puts HandOutLimit in front of open_external and reports what was dropped. The first drop of a
 * burst starts a timer; later ones only raise the count, which the timer's callback takes and
 * resets.
 */
#include "src/navigation/hand_out.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "shell/core/main_thread_timer.h"
#include "src/navigation/external.h"

namespace qiro::navigation {

std::shared_ptr<HandOut> HandOut::create(shell::AppHandle app) {
  // The constructor is private, so std::make_shared cannot reach it; weak_from_this needs a
  // shared_ptr owner.
  return std::shared_ptr<HandOut>(new HandOut(std::move(app)));
}

bool HandOut::open(const url::Url& target, const shell::NavigationFacts& facts) {
  const auto now = HandOutLimit::Clock::now();
  switch (limit_.judge(target.href(), facts.user_gesture, now)) {
    case HandOutLimit::Verdict::Open:
      open_external(app_, target);
      return true;
    case HandOutLimit::Verdict::Repeat:
      // A repeat counts as success, since the address was opened moments ago.
      return true;
    case HandOutLimit::Verdict::Drop:
      break;
  }
  // The first drop of a burst: one line for all of them, once the burst is over.
  if (limit_.dropped() != 1) return false;
  // Rounded up so that the timer does not fire early: with the oldest launch at 0 s and the drop
  // at 3 s, the wait is 7 s.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(limit_.open_again() - now);
  // A weak pointer keeps a pending timer from prolonging the object's life.
  shell::post_to_main_after(wait, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->report_dropped();
  });
  return false;
}

void HandOut::report_dropped() {
  const std::size_t count = limit_.take_dropped();
  if (count == 0) return;
  const std::string line = "не открыто адресов: " + std::to_string(count) +
                           " — без действия пользователя страница может открыть не больше " +
                           std::to_string(HandOutLimit::kBurstLaunches) + " за " +
                           std::to_string(HandOutLimit::kBurstWindow.count()) + " с\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace qiro::navigation
