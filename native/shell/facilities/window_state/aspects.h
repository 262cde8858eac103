#pragma once

#include <cstdint>
#include <optional>

namespace shell::window_state {

// One part of a window's state that can be saved and restored. The values are bits of the
// aspects value that callers pass in; they never change, since pages pass them as numbers.
enum class Aspect : std::uint32_t {
  Size = 0x01,
  Position = 0x02,
  Maximized = 0x04,
  Visible = 0x08,
  Decorations = 0x10,
  Fullscreen = 0x20,
};

// A set of aspects. Only the six bits above exist; a value with any other bit is refused
// where it comes in, so a set in hand is always valid.
class WindowAspects {
 public:
  static constexpr std::uint32_t kValidBits = 0x3F;

  static constexpr WindowAspects all() { return WindowAspects(kValidBits); }
  static constexpr WindowAspects none() { return WindowAspects(0); }
  static constexpr std::optional<WindowAspects> from_bits(std::uint32_t bits) {
    if (bits & ~kValidBits) return std::nullopt;
    return WindowAspects(bits);
  }

  constexpr std::uint32_t bits() const { return bits_; }
  constexpr bool has(Aspect aspect) const { return (bits_ & static_cast<std::uint32_t>(aspect)) != 0; }
  constexpr WindowAspects with(Aspect aspect) const {
    return WindowAspects(bits_ | static_cast<std::uint32_t>(aspect));
  }
  constexpr WindowAspects without(Aspect aspect) const {
    return WindowAspects(bits_ & ~static_cast<std::uint32_t>(aspect));
  }

  constexpr bool operator==(const WindowAspects&) const = default;

 private:
  constexpr explicit WindowAspects(std::uint32_t bits) : bits_(bits) {}
  std::uint32_t bits_;
};

}  // namespace shell::window_state
