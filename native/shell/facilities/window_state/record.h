#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace shell::window_state {

// What is remembered of one window. Sizes and positions are physical pixels; the position is
// the outer (frame) top-left corner in desktop coordinates.
struct WindowRecord {
  std::uint32_t width = 0;  // inner size
  std::uint32_t height = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  // Where the window was before its latest move: a maximized window's place to come back to.
  std::int32_t prev_x = 0;
  std::int32_t prev_y = 0;
  bool maximized = false;
  bool visible = true;
  bool decorated = true;
  bool fullscreen = false;

  bool operator==(const WindowRecord&) const = default;
};

// A record nobody has filled in yet stands for "nothing saved".
inline bool is_default(const WindowRecord& record) { return record == WindowRecord{}; }

// Records by window label.
using RecordMap = std::map<std::string, WindowRecord, std::less<>>;

}  // namespace shell::window_state
