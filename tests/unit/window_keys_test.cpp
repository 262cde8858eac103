#include <gtest/gtest.h>

#include "shell/window/find_bar.h"
#include "shell/window/shortcuts.h"

namespace {

using shell::WindowKey;

struct KeyCase {
  const char* name;
  guint keyval;
  int state;
  std::optional<WindowKey> key;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

class WindowKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeys, MapExactModifiers) {
  EXPECT_EQ(shell::window_key_for(GetParam().keyval, static_cast<GdkModifierType>(GetParam().state)), GetParam().key);
}

constexpr int kCtrl = GDK_CONTROL_MASK;
constexpr int kShift = GDK_SHIFT_MASK;
constexpr int kAlt = GDK_MOD1_MASK;

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowKeys,
    testing::Values(KeyCase{"f5", GDK_KEY_F5, 0, WindowKey::Reload},
                    KeyCase{"ctrl_r", GDK_KEY_r, kCtrl, WindowKey::Reload},
                    KeyCase{"shift_f5", GDK_KEY_F5, kShift, WindowKey::ReloadBypassingCache},
                    // With Shift held, GDK reports the capital letter.
                    KeyCase{"ctrl_shift_r", GDK_KEY_R, kCtrl | kShift, WindowKey::ReloadBypassingCache},
                    // Caps Lock gives the capital without Shift; it is still Ctrl+R.
                    KeyCase{"ctrl_r_with_caps_lock", GDK_KEY_R, kCtrl | GDK_LOCK_MASK, WindowKey::Reload},
                    KeyCase{"ctrl_q_with_num_lock", GDK_KEY_q, kCtrl | GDK_MOD2_MASK, WindowKey::Close},
                    KeyCase{"alt_left", GDK_KEY_Left, kAlt, WindowKey::Back},
                    KeyCase{"alt_right", GDK_KEY_Right, kAlt, WindowKey::Forward},
                    KeyCase{"f11", GDK_KEY_F11, 0, WindowKey::ToggleFullscreen},
                    KeyCase{"escape", GDK_KEY_Escape, 0, WindowKey::LeaveFullscreen},
                    KeyCase{"ctrl_f", GDK_KEY_f, kCtrl, WindowKey::Find},
                    KeyCase{"ctrl_p", GDK_KEY_p, kCtrl, WindowKey::Print},
                    // Other modifiers make other keys, which are the page's.
                    KeyCase{"plain_r", GDK_KEY_r, 0, std::nullopt}, KeyCase{"ctrl_f5", GDK_KEY_F5, kCtrl, std::nullopt},
                    KeyCase{"left_alone", GDK_KEY_Left, 0, std::nullopt},
                    KeyCase{"ctrl_alt_left", GDK_KEY_Left, kCtrl | kAlt, std::nullopt},
                    KeyCase{"shift_escape", GDK_KEY_Escape, kShift, std::nullopt},
                    KeyCase{"super_f", GDK_KEY_f, kCtrl | GDK_SUPER_MASK, std::nullopt},
                    KeyCase{"ctrl_shift_q", GDK_KEY_Q, kCtrl | kShift, std::nullopt},
                    KeyCase{"ctrl_w", GDK_KEY_w, kCtrl, std::nullopt}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(WindowButtons, BackAndForwardOnly) {
  EXPECT_EQ(shell::window_button_for(8), WindowKey::Back);
  EXPECT_EQ(shell::window_button_for(9), WindowKey::Forward);
  for (const guint other : {1u, 2u, 3u, 4u, 5u, 10u}) EXPECT_EQ(shell::window_button_for(other), std::nullopt) << other;
}

TEST(MatchCount, ShowsTheLimitAsMore) {
  EXPECT_EQ(shell::match_count_text(0), "0");
  EXPECT_EQ(shell::match_count_text(1000), "1000");
  EXPECT_EQ(shell::match_count_text(G_MAXUINT), "1000+");
}

}  // namespace
