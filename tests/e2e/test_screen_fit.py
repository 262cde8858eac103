"""The window fits its screen at any scale: at a scale of 2 on a 1920 x 1080 screen the
configured 1280 x 800 (2560 x 1600 device pixels) and its minimum are made smaller, keeping
their shape, and a saved size larger than the screen is held to it."""

import json
import os
import re
import unittest

from harness import ProgramTestCase, wait_until

CONFIGURED_ASPECT = 1280 / 800  # the minimum, 1024 x 640, has the same


class ScreenFit(ProgramTestCase):
    def frame_extents(self, window):
        out = self.display.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS", check=False)
        if "=" not in out:
            return None
        return tuple(int(v) for v in out.split("=", 1)[1].split(","))  # left, right, top, bottom

    def start(self, **kwargs):
        run = self.program(**kwargs)
        window = run.wait_for_window()
        frame = wait_until(lambda: self.frame_extents(window), 10, 0.05, "the window manager's frame")
        return run, window, frame

    def work_area(self):
        out = self.display.run("xprop", "-root", "_NET_WORKAREA")
        return tuple(int(v) for v in out.split("=", 1)[1].split(",")[:4])  # x, y, width, height

    def minimum_size(self, window):
        hints = self.display.run("xprop", "-id", str(window), "WM_NORMAL_HINTS")
        found = re.search(r"minimum size: (\d+) by (\d+)", hints)
        return int(found.group(1)), int(found.group(2))

    def on_screen_with_its_frame(self, geometry, frame):
        left, right, top, bottom = frame
        area_x, area_y, area_width, area_height = self.work_area()
        return (geometry.x - left >= area_x and geometry.y - top >= area_y
                and geometry.x + geometry.width + right <= area_x + area_width
                and geometry.y + geometry.height + bottom <= area_y + area_height)

    def test_at_scale_2_the_window_and_its_minimum_fit_a_full_hd_screen(self):
        run, window, frame = self.start(extra_env={"GDK_SCALE": "2"})
        g = run.geometry(window)
        self.assertTrue(self.on_screen_with_its_frame(g, frame), (g, frame, self.work_area()))
        self.assertAlmostEqual(g.width / g.height, CONFIGURED_ASPECT, delta=0.01)

        minimum = self.minimum_size(window)
        left, right, top, bottom = frame
        _, _, area_width, area_height = self.work_area()
        self.assertLessEqual(minimum[0], area_width - left - right)
        self.assertLessEqual(minimum[1], area_height - top - bottom)
        self.assertAlmostEqual(minimum[0] / minimum[1], CONFIGURED_ASPECT, delta=0.01)

        # Maximised, it fills the screen, its minimum no obstacle.
        self.display.run("wmctrl", "-i", "-r", str(window), "-b", "add,maximized_vert,maximized_horz")
        wait_until(lambda: (m := run.geometry(window)).width > g.width
                   and self.on_screen_with_its_frame(m, self.frame_extents(window)), 10, 0.05,
                   "the window to maximise within the screen")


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
