"""The window fits its screen at any scale: at a scale of 2 on a 1920 x 1080 screen (the
configured 1280 x 800 is 2560 x 1600 device pixels) and on a 1024 x 600 one, the size and its
minimum are made smaller by the same factor, so the window can still be made smaller than it
opens; and a saved size larger than the screen is held to it."""

import json
import os
import re
import unittest

from harness import ProgramTestCase, wait_until
from harness.display import Display

CONFIGURED_ASPECT = 1280 / 800  # the minimum, 1024 x 640, has the same
MINIMUM_SHARE = 1024 / 1280  # of each side of the window


# Screens too small for the configured size, each by the test's own display.
SMALL_SCREENS = [
    # 2560 x 1600 device pixels do not fit; GTK is told the scale as a user's desktop tells it.
    ("scale 2 on 1920 x 1080", (1920, 1080), {"GDK_SCALE": "2"}),
    ("a 1024 x 600 netbook", (1024, 600), {}),
]


class ScreenFit(ProgramTestCase):
    def frame_extents(self, display, window):
        out = display.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS", check=False)
        if "=" not in out:
            return None
        return tuple(int(v) for v in out.split("=", 1)[1].split(","))  # left, right, top, bottom

    def work_area(self, display):
        out = display.run("xprop", "-root", "_NET_WORKAREA")
        return tuple(int(v) for v in out.split("=", 1)[1].split(",")[:4])  # x, y, width, height

    def minimum_size(self, display, window):
        hints = display.run("xprop", "-id", str(window), "WM_NORMAL_HINTS")
        found = re.search(r"minimum size: (\d+) by (\d+)", hints)
        return int(found.group(1)), int(found.group(2))

    def on_screen_with_its_frame(self, display, geometry, frame):
        left, right, top, bottom = frame
        area_x, area_y, area_width, area_height = self.work_area(display)
        return (geometry.x - left >= area_x and geometry.y - top >= area_y
                and geometry.x + geometry.width + right <= area_x + area_width
                and geometry.y + geometry.height + bottom <= area_y + area_height)

    def test_on_a_small_screen_the_window_and_its_minimum_shrink_alike(self):
        for name, (width, height), env in SMALL_SCREENS:
            with self.subTest(name):
                display = Display(width, height)
                self.addCleanup(display.stop)
                display.start()
                # A home and a bus of its own: nothing kept or still held from the case before.
                home = os.path.join(self.home, str(width))
                os.makedirs(home)
                run = self.program(display=display, bus=self.session_bus(), home=home, extra_env=env)
                window = run.wait_for_window()
                frame = wait_until(lambda: self.frame_extents(display, window), 10, 0.05,
                                   "the window manager's frame")
                g = run.geometry(window)
                self.assertTrue(self.on_screen_with_its_frame(display, g, frame), (g, frame, self.work_area(display)))
                self.assertAlmostEqual(g.width / g.height, CONFIGURED_ASPECT, delta=0.01)

                # The minimum is to the window what 1024 x 640 is to 1280 x 800, and fits the
                # work area with the frame.
                minimum = self.minimum_size(display, window)
                self.assertAlmostEqual(minimum[0] / g.width, MINIMUM_SHARE, delta=0.01, msg=(minimum, g))
                self.assertAlmostEqual(minimum[1] / g.height, MINIMUM_SHARE, delta=0.01, msg=(minimum, g))
                left, right, top, bottom = frame
                _, _, area_width, area_height = self.work_area(display)
                self.assertLessEqual(minimum[0], area_width - left - right)
                self.assertLessEqual(minimum[1], area_height - top - bottom)

                # The user can make it smaller, down to the minimum and no further.
                display.run("xdotool", "windowsize", str(window), str(minimum[0] // 2), str(minimum[1] // 2))
                wait_until(lambda: (s := run.geometry(window)) and (s.width, s.height) == minimum, 10, 0.05,
                           f"the window at its minimum {minimum}")
                self.screenshot(f"{width}x{height}-at-its-minimum", display)

                # Maximised, it fills the screen, its minimum no obstacle.
                display.run("wmctrl", "-i", "-r", str(window), "-b", "add,maximized_vert,maximized_horz")
                wait_until(lambda: (m := run.geometry(window)).width > g.width
                           and self.on_screen_with_its_frame(display, m, self.frame_extents(display, window)),
                           10, 0.05, "the window to maximise within the screen")
                run.stop()


class SavedSizeFit(ProgramTestCase):
    # Without a window manager nothing else keeps a window within the screen: the size the
    # window asks for is the size it gets.
    window_manager = False

    def test_saved_size_larger_than_the_screen_is_held_to_it(self):
        folder = os.path.join(self.home, ".config", "com.qiro.desktop")
        os.makedirs(folder)
        record = dict(width=3000, height=2000, x=0, y=0, prev_x=0, prev_y=0, maximized=False, visible=True,
                      decorated=True, fullscreen=False)
        with open(os.path.join(folder, ".window-state.json"), "w") as f:
            json.dump({"main": record}, f)
        run = self.program()
        window = run.wait_for_window()
        # With no panels the work area is the whole screen.
        g = run.geometry(window)
        self.assertEqual((g.width, g.height), (self.display.width, self.display.height))


if __name__ == "__main__":
    unittest.main()
