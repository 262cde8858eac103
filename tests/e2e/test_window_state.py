"""The window comes back where and how the user left it, through the file in the config folder."""

import json
import os
import signal
import subprocess
import unittest

from harness import ProgramTestCase, wait_until
from harness.site import start_site
from harness.windows import window_states

MAXIMIZED = {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
FIELDS = ["width", "height", "x", "y", "prev_x", "prev_y", "maximized", "visible", "decorated", "fullscreen"]


def record(**fields):
    base = dict(width=1100, height=700, x=100, y=150, prev_x=0, prev_y=0, maximized=False, visible=True,
                decorated=True, fullscreen=False)
    base.update(fields)
    return {name: base[name] for name in FIELDS}


class WindowState(ProgramTestCase):
    def state_folder(self):
        return os.path.join(self.home, ".config", "com.qiro.desktop")

    def state_path(self):
        return os.path.join(self.state_folder(), ".window-state.json")

    def read_text(self):
        with open(self.state_path(), encoding="utf-8") as f:
            return f.read()

    def read_state(self):
        return json.loads(self.read_text())

    def write_state(self, text):
        os.makedirs(self.state_folder(), exist_ok=True)
        with open(self.state_path(), "w", encoding="utf-8") as f:
            f.write(text)

    def start(self, program=None):
        run = program.start() if program else self.program(home=self.home)
        window = run.wait_for_window()
        # The window manager has placed the frame once _NET_FRAME_EXTENTS is there.
        wait_until(lambda: self.frame_extents(window), 10, 0.05, "the window manager's frame")
        return run, window

    def close(self, run, window):
        self.display.run("wmctrl", "-i", "-c", str(window))
        self.assertEqual(run.wait(20), 0)

    def frame_extents(self, window):
        out = self.display.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS", check=False)
        if "=" not in out:
            return None
        left, right, top, bottom = (int(v) for v in out.split("=", 1)[1].split(","))
        return left, right, top, bottom

    def outer_position(self, run, window):
        """Where the frame's top-left corner is: what the file calls x and y."""
        g = run.geometry(window)
        left, _, top, _ = self.frame_extents(window)
        return g.x - left, g.y - top

    def settle(self, run, window, predicate, what):
        """The window's geometry once `predicate` holds for it."""
        def settled():
            g = run.geometry(window)
            return g if predicate(g) else None
        return wait_until(settled, 10, 0.05, what)

    def move_and_resize(self, run, window, x=100, y=150, width=1100, height=700):
        self.display.run("xdotool", "windowmove", str(window), str(x), str(y))
        self.settle(run, window, lambda g: self.outer_position(run, window) == (x, y), f"the move to {x}, {y}")
        self.display.run("xdotool", "windowsize", str(window), str(width), str(height))
        self.settle(run, window, lambda g: (g.width, g.height) == (width, height), f"the size {width} x {height}")

    def assert_centred(self, geometry):
        cx, cy = geometry.center
        self.assertLessEqual(abs(cx - self.display.width / 2), 25, geometry)
        self.assertLessEqual(abs(cy - self.display.height / 2), 25, geometry)

    def test_first_run_records_the_window_as_it_opened(self):
        self.assertFalse(os.path.exists(self.state_path()))
        run, window = self.start()
        place = self.outer_position(run, window)
        self.close(run, window)

        text = self.read_text()
        state = json.loads(text)
        self.assertEqual(list(state), ["main"])
        self.assertEqual(state["main"], record(width=1280, height=800, x=place[0], y=place[1]))
        self.assertEqual(list(state["main"]), FIELDS)
        # Two-space pretty layout with no line break at the end, as Python's own writer lays it out.
        self.assertEqual(text, json.dumps(state, indent=2))

    def test_move_resize_and_close_are_written_and_come_back(self):
        run, window = self.start()
        first_place = self.outer_position(run, window)
        self.move_and_resize(run, window)
        before = run.geometry(window)
        self.close(run, window)
        self.assertEqual(self.read_state()["main"], record(prev_x=first_place[0], prev_y=first_place[1]))

        run, window = self.start()
        self.settle(run, window, lambda g: g == before, "the window at its saved place and size")
        self.close(run, window)
        self.assertEqual(self.read_state()["main"], record(prev_x=first_place[0], prev_y=first_place[1]))

    def test_maximized_window_comes_back_maximized_over_its_saved_place(self):
        run, window = self.start()
        self.move_and_resize(run, window)
        normal = run.geometry(window)
        self.display.run("wmctrl", "-i", "-r", str(window), "-b", "add,maximized_vert,maximized_horz")
        wait_until(lambda: MAXIMIZED <= window_states(self.display, window), 10, 0.05, "the window to maximize")
        self.settle(run, window, lambda g: g.width > 1800, "the maximized size")
        self.close(run, window)
        saved = self.read_state()["main"]
        self.assertTrue(saved["maximized"])
        # The size and place to come back to are those from before maximizing.
        self.assertEqual((saved["width"], saved["height"], saved["prev_x"], saved["prev_y"]), (1100, 700, 100, 150))

        run, window = self.start()
        wait_until(lambda: MAXIMIZED <= window_states(self.display, window), 10, 0.05, "the window maximized again")
        self.settle(run, window, lambda g: g.width > 1800, "the maximized size")
        self.display.run("wmctrl", "-i", "-r", str(window), "-b", "remove,maximized_vert,maximized_horz")
        self.settle(run, window, lambda g: g == normal, "the window back at its place from before maximizing")
        self.close(run, window)

    def test_record_off_every_monitor_restores_the_size_but_not_the_place(self):
        self.write_state(json.dumps({"main": record(x=5000, y=5000, prev_x=5000, prev_y=5000)}, indent=2))
        run, window = self.start()
        g = self.settle(run, window, lambda g: (g.width, g.height) == (1100, 700), "the saved size")
        self.assert_centred(g)
        self.close(run, window)

    def test_decorations_and_full_screen_come_back(self):
        self.write_state(json.dumps({"main": record(decorated=False, fullscreen=True)}, indent=2))
        run = self.program(home=self.home)
        window = run.wait_for_window()
        wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" in window_states(self.display, window), 10, 0.05,
                   "the window full-screen")
        self.settle(run, window, lambda g: (g.width, g.height) == (self.display.width, self.display.height),
                    "the full-screen size")
        self.close(run, window)
        saved = self.read_state()["main"]
        self.assertEqual((saved["decorated"], saved["fullscreen"]), (False, True))

    def wait_for_fullscreen(self, run, window, on=True):
        wait_until(lambda: ("_NET_WM_STATE_FULLSCREEN" in window_states(self.display, window)) == on, 10, 0.05,
                   "the window full-screen" if on else "the window out of full screen")
        if on:
            self.settle(run, window, lambda g: (g.width, g.height) == (self.display.width, self.display.height),
                        "the full-screen size")

    def test_full_screen_comes_back_and_leaves_for_the_place_from_before_it(self):
        run, window = self.start()
        self.move_and_resize(run, window)
        normal = run.geometry(window)
        self.display.activate(window)
        self.display.run("xdotool", "key", "F11")
        self.wait_for_fullscreen(run, window)
        self.close(run, window)
        saved = self.read_state()["main"]
        self.assertEqual((saved["fullscreen"], saved["width"], saved["height"], saved["x"], saved["y"]),
                         (True, 1100, 700, 100, 150))

        # Brought back, it is the user's full screen still: Escape leaves it, for the old place.
        run, window = self.start()
        self.wait_for_fullscreen(run, window)
        self.display.activate(window)
        self.display.run("xdotool", "key", "Escape")
        self.wait_for_fullscreen(run, window, on=False)
        self.settle(run, window, lambda g: g == normal, "the window back at its place from before full screen")
        self.close(run, window)

    def test_a_pages_full_screen_never_comes_back(self):
        site = start_site(self, {"/": """<!DOCTYPE html><title>game</title><body style="background:#333">
<script>addEventListener("mousedown", () => document.documentElement.requestFullscreen());</script>"""})
        run, window = self.start()
        self.move_and_resize(run, window)
        wait_until(lambda: run.title(window) == "game", 30, 0.05, "the site's page")
        g = run.geometry(window)
        self.display.run("xdotool", "mousemove", str(g.x + 200), str(g.y + 200), "click", "1")
        self.wait_for_fullscreen(run, window)
        os.kill(run.pid, signal.SIGTERM)  # a logout ends the page's full screen
        self.assertEqual(run.wait(20), 0)
        saved = self.read_state()["main"]
        self.assertEqual((saved["fullscreen"], saved["width"], saved["height"], saved["x"], saved["y"]),
                         (False, 1100, 700, 100, 150))
        site.stop()

    def test_unreadable_file_is_ignored_and_replaced_at_exit(self):
        whole = json.dumps({"main": record(x=400, y=300)}, indent=2)
        for name, text in [("cut off", whole[:len(whole) // 2]),
                           ("missing member", whole.replace('"fullscreen": false', '"other": false')),
                           ("trailing text", whole + " {}")]:
            with self.subTest(name):
                self.write_state(text)
                run, window = self.start()
                g = run.geometry(window)
                self.assertEqual((g.width, g.height), (1280, 800))
                self.assert_centred(g)
                place = self.outer_position(run, window)
                self.close(run, window)
                self.assertEqual(self.read_state(), {"main": record(width=1280, height=800, x=place[0], y=place[1])})

    def test_killed_program_leaves_the_previous_file_as_it_was(self):
        run, window = self.start()
        self.move_and_resize(run, window)
        self.close(run, window)
        previous = self.read_text()

        run, window = self.start()
        self.move_and_resize(run, window, x=300, y=250, width=1200, height=750)
        os.kill(run.pid, signal.SIGKILL)
        run.wait(20)
        self.assertEqual(self.read_text(), previous)

    def test_session_end_saves_the_window_as_closing_does(self):
        # What a logout (SIGTERM), a Ctrl+C in a terminal (SIGINT) and a closed terminal (SIGHUP) send.
        for number, sig in enumerate([signal.SIGTERM, signal.SIGINT, signal.SIGHUP]):
            with self.subTest(sig.name):
                run, window = self.start()
                place = (120 + 40 * number, 160 + 30 * number)
                self.move_and_resize(run, window, *place)
                os.kill(run.pid, sig)
                self.assertEqual(run.wait(20), 0, run.stderr())
                self.assertEqual(run.said(), [])
                saved = self.read_state()["main"]
                self.assertEqual((saved["x"], saved["y"], saved["width"], saved["height"]), (*place, 1100, 700))

    def test_failed_save_leaves_the_old_file_whole(self):
        run, window = self.start()
        self.move_and_resize(run, window)
        self.close(run, window)
        previous = self.read_text()

        # A full disk: the folder on a file system of one page, which the file alone fills, so
        # the save's write fails, for root too. (A file-size limit would fail the web process's
        # start first: WebKit hands it its sandbox's arguments in a memory file.)
        if not os.environ.get("QIRO_E2E_PRIVATE_MOUNTS"):
            self.skipTest("needs the module's own mount namespace (run_module.py)")
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4k", "full-disk", self.state_folder()], check=True)
        self.addCleanup(subprocess.run, ["umount", "--lazy", self.state_folder()])
        with open(self.state_path(), "w", encoding="utf-8") as f:
            f.write(previous)
        with self.assertRaises(OSError):
            with open(os.path.join(self.state_folder(), "probe"), "w") as f:
                f.write("x")
        os.remove(os.path.join(self.state_folder(), "probe"))
        run, window = self.start()
        self.move_and_resize(run, window, x=300, y=250, width=1200, height=750)
        self.close(run, window)
        self.assertEqual(self.read_text(), previous)
        self.assertEqual(os.listdir(self.state_folder()), [".window-state.json"])


if __name__ == "__main__":
    unittest.main()
