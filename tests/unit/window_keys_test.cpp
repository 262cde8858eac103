/*
 * Checks which action the window takes for a key or a mouse button, and that it leaves the others
 * alone. A table of KeyCase rows drives one parameterized test: each row gives binding_for a turn,
 * a key value, a modifier state and the zoom switch, and names the action expected, with null for
 * no binding. Two plain tests follow, one looking for duplicates in the table of bindings itself,
 * the other asking about button numbers. Only values are passed in, so no window or display is
 * opened.
 */
#include "shell/window/window_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

namespace act = shell::window_actions;
using shell::KeyTurn;
using shell::WindowAction;

// Kept as int because combining GDK's modifier enumerators with | gives an int in C++; the test
// casts the sum back to GdkModifierType in one place.
constexpr int kCtrl = GDK_CONTROL_MASK;
constexpr int kShift = GDK_SHIFT_MASK;
constexpr int kAlt = GDK_MOD1_MASK;

struct KeyCase {
  const char* name;
  KeyTurn turn;
  guint keyval;
  int state;
  WindowAction action;  // null: the key is not the window's at that turn
  // Last and with a default, so that only the rows about turning the zoom keys off have to give
  // it.
  bool zoom_keys = true;
};

// Lets GoogleTest print a row by its name instead of its bytes. It has to be in the namespace of
// KeyCase to be found.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

class WindowKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeys, TakeTheirKeyWithExactlyItsModifiersAtItsTurn) {
  const auto& c = GetParam();
  const auto* binding = shell::binding_for(c.turn, c.keyval, static_cast<GdkModifierType>(c.state), c.zoom_keys);
  // No binding and a null action are made the same here, so a row expecting nullptr passes when
  // binding_for finds nothing.
  EXPECT_EQ(binding ? binding->action : nullptr, c.action);
}

// A key press can be offered at three turns, and a row holds for its own turn alone: Ctrl with "="
// zooms at kBefore and is nobody's at kAfter.
constexpr auto kBefore = KeyTurn::BeforePage;
constexpr auto kAfter = KeyTurn::AfterPage;
constexpr auto kOutside = KeyTurn::OutsidePage;

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores. A new binding needs a row that takes the key and, where a near miss is likely,
// one with another modifier or turn that does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowKeys,
    testing::Values(
        KeyCase{"f5", kAfter, GDK_KEY_F5, 0, act::reload}, KeyCase{"ctrl_r", kAfter, GDK_KEY_r, kCtrl, act::reload},
        KeyCase{"shift_f5", kAfter, GDK_KEY_F5, kShift, act::reload_bypassing_cache},
        // With Shift held, GDK reports the capital letter.
        KeyCase{"ctrl_shift_r", kAfter, GDK_KEY_R, kCtrl | kShift, act::reload_bypassing_cache},
        // Caps Lock gives the capital without Shift; it is still Ctrl+R.
        KeyCase{"ctrl_r_with_caps_lock", kAfter, GDK_KEY_R, kCtrl | GDK_LOCK_MASK, act::reload},
        KeyCase{"ctrl_q_with_num_lock", kAfter, GDK_KEY_q, kCtrl | GDK_MOD2_MASK, act::close},
        KeyCase{"alt_left", kOutside, GDK_KEY_Left, kAlt, act::go_back},
        KeyCase{"alt_right", kOutside, GDK_KEY_Right, kAlt, act::go_forward},
        KeyCase{"alt_left_after_the_page_is_the_history_scripts", kAfter, GDK_KEY_Left, kAlt, nullptr},
        KeyCase{"f11", kAfter, GDK_KEY_F11, 0, act::toggle_fullscreen},
        KeyCase{"escape", kAfter, GDK_KEY_Escape, 0, act::leave_fullscreen},
        KeyCase{"ctrl_f", kAfter, GDK_KEY_f, kCtrl, act::find}, KeyCase{"ctrl_p", kAfter, GDK_KEY_p, kCtrl, act::print},
        KeyCase{"ctrl_m", kAfter, GDK_KEY_m, kCtrl, act::toggle_mute},
        KeyCase{"ctrl_m_with_caps_lock", kAfter, GDK_KEY_M, kCtrl | GDK_LOCK_MASK, act::toggle_mute},
        // A game may take Ctrl+M for itself: the window has it only after the page.
        KeyCase{"ctrl_m_before_the_page_is_the_pages", kBefore, GDK_KEY_m, kCtrl, nullptr},
        KeyCase{"ctrl_shift_m", kAfter, GDK_KEY_M, kCtrl | kShift, nullptr},
        KeyCase{"ctrl_equal", kBefore, GDK_KEY_equal, kCtrl, act::zoom_in},
        // "+" is Shift with "=" on many layouts: Shift only chose the symbol.
        KeyCase{"ctrl_plus", kBefore, GDK_KEY_plus, kCtrl | kShift, act::zoom_in},
        KeyCase{"ctrl_keypad_plus", kBefore, GDK_KEY_KP_Add, kCtrl, act::zoom_in},
        KeyCase{"ctrl_minus", kBefore, GDK_KEY_minus, kCtrl, act::zoom_out},
        KeyCase{"ctrl_keypad_minus", kBefore, GDK_KEY_KP_Subtract, kCtrl, act::zoom_out},
        KeyCase{"ctrl_0", kBefore, GDK_KEY_0, kCtrl, act::zoom_reset},
        KeyCase{"ctrl_keypad_0", kBefore, GDK_KEY_KP_0, kCtrl | GDK_MOD2_MASK, act::zoom_reset},
        // Other modifiers make other keys, which are the page's.
        KeyCase{"plain_r", kAfter, GDK_KEY_r, 0, nullptr}, KeyCase{"ctrl_f5", kAfter, GDK_KEY_F5, kCtrl, nullptr},
        KeyCase{"left_alone", kOutside, GDK_KEY_Left, 0, nullptr},
        KeyCase{"ctrl_alt_left", kOutside, GDK_KEY_Left, kCtrl | kAlt, nullptr},
        KeyCase{"shift_escape", kAfter, GDK_KEY_Escape, kShift, nullptr},
        KeyCase{"super_f", kAfter, GDK_KEY_f, kCtrl | GDK_SUPER_MASK, nullptr},
        KeyCase{"ctrl_shift_q", kAfter, GDK_KEY_Q, kCtrl | kShift, nullptr},
        KeyCase{"ctrl_alt_r", kAfter, GDK_KEY_r, kCtrl | kAlt, nullptr},
        KeyCase{"ctrl_alt_equal", kBefore, GDK_KEY_equal, kCtrl | kAlt, nullptr},
        KeyCase{"plain_equal", kBefore, GDK_KEY_equal, 0, nullptr},
        KeyCase{"ctrl_w", kAfter, GDK_KEY_w, kCtrl, nullptr}, KeyCase{"ctrl_1", kBefore, GDK_KEY_1, kCtrl, nullptr},
        // Each key at its own turn only.
        KeyCase{"f5_before_the_page", kBefore, GDK_KEY_F5, 0, nullptr},
        KeyCase{"ctrl_equal_after_the_page", kAfter, GDK_KEY_equal, kCtrl, nullptr},
        KeyCase{"zoom_keys_turned_off", kBefore, GDK_KEY_equal, kCtrl, nullptr, false},
        KeyCase{"window_keys_without_zoom_keys", kAfter, GDK_KEY_F5, 0, act::reload, false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(WindowKeyBindings, NoKeyIsBoundTwiceAtOneTurn) {
  std::set<std::tuple<guint, int, KeyTurn>> seen;
  // emplace answers false in second when the same key, modifiers and turn were already seen. The
  // same key at two turns, or with other modifiers, is no duplicate.
  for (const auto& binding : shell::window_key_bindings())
    EXPECT_TRUE(seen.emplace(binding.keyval, binding.modifiers, binding.turn).second)
        << gdk_keyval_name(binding.keyval) << " with modifiers " << binding.modifiers;
}

TEST(WindowButtons, BackAndForwardOnly) {
  EXPECT_EQ(shell::button_action(8), act::go_back);
  EXPECT_EQ(shell::button_action(9), act::go_forward);
  // The left, middle and right buttons and the neighbours of 8 and 9 on both sides, to catch a
  // range that is too wide.
  for (const guint other : {1u, 2u, 3u, 4u, 5u, 10u}) EXPECT_EQ(shell::button_action(other), nullptr) << other;
}

}  // namespace
