#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

namespace qiro::navigation {

// How often pages may start the desktop's programs. The same address handed out again within
// 2 s is opened once; without the user's gesture at most 5 are opened in any 10 s and the rest
// dropped; what the user's click or key asks for always opens. Pure: the caller gives the time.
class HandOutLimit {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kRepeatWindow = std::chrono::seconds(2);
  static constexpr auto kBurstWindow = std::chrono::seconds(10);
  static constexpr std::size_t kBurstLaunches = 5;

  enum class Verdict {
    Open,    // hand it to the desktop
    Repeat,  // just handed out: already opening
    Drop,    // over the limit, counted in dropped()
  };

  Verdict judge(std::string_view address, bool user_gesture, Clock::time_point now);

  // Addresses dropped since the last take_dropped().
  std::size_t dropped() const { return dropped_; }
  std::size_t take_dropped() { return std::exchange(dropped_, 0); }
  // When an address without a gesture may next be opened; meaningful while dropping.
  Clock::time_point open_again() const;

 private:
  struct Opened {
    std::string address;
    Clock::time_point at;
  };
  void forget_before(Clock::time_point now);

  std::deque<Opened> recent_;                      // every address opened within kRepeatWindow
  std::deque<Clock::time_point> without_gesture_;  // launches without a gesture within kBurstWindow
  std::size_t dropped_ = 0;
};

}  // namespace qiro::navigation
