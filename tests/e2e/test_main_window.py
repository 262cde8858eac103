"""The main window as the user meets it: size, place, icons, colour from the first frame, zoom, close."""

import time
import unittest

from harness import ProgramTestCase, TimedOut, wait_until
from harness.site import is_accent, logo_box
from harness.windows import icon_sizes

BACKGROUND = (0x12, 0x12, 0x12)


def background_samples(width, height):
    """Points of the client area away from the centred logo and texts and the bottom address line."""
    points = []
    for y in range(8, height - 60, 37):
        for x in range(8, width - 8, 41):
            in_centre = abs(x - width / 2) < 320 and abs(y - height / 2) < 140
            if not in_centre:
                points.append((x, y))
    return points


class MainWindow(ProgramTestCase):
    def start_and_wait_for_window(self):
        run = self.program()
        window = run.wait_for_window()
        return run, window

    def logo_box(self, geometry):
        """The bounding box of the logo mark, client coordinates."""
        return logo_box(self.grab_client(geometry))

    def wait_for_logo(self, geometry, timeout=30):
        return wait_until(lambda: self.logo_box(geometry), timeout, 0.05, "the splash logo to be drawn")

    def test_window_opens_centred_titled_at_its_size(self):
        run, window = self.start_and_wait_for_window()
        self.assertEqual(run.title(window), "GemLot")
        g = run.geometry(window)
        self.assertEqual((g.width, g.height), (1280, 800))
        # The window manager's frame shifts the client a little; centred means within the frame's size.
        cx, cy = g.center
        self.assertLessEqual(abs(cx - self.display.width / 2), 25, g)
        self.assertLessEqual(abs(cy - self.display.height / 2), 25, g)

    def test_window_offers_its_icon_at_every_size(self):
        # Given only one size, the window manager and the task bar would scale it, and blur it.
        run, window = self.start_and_wait_for_window()

        self.assertEqual(wait_until(lambda: icon_sizes(self.display, window), 5, 0.05, "the window's icons"),
                         [16, 24, 32, 48, 64, 128, 256])

    def test_size_has_a_floor_but_no_ceiling(self):
        run, window = self.start_and_wait_for_window()

        def size():
            g = run.geometry(window)
            return g.width, g.height

        self.display.run("xdotool", "windowsize", str(window), "600", "400")
        self.display.run("xdotool", "windowsize", str(window), "1100", "700")
        wait_until(lambda: size() == (1100, 700), 10, 0.05, "the window to take 1100 x 700")
        self.display.run("xdotool", "windowsize", str(window), "600", "400")
        # The request has been answered once the size changes; it stops at the floor, exactly.
        answered = wait_until(lambda: (s := size()) != (1100, 700) and s, 10, 0.05,
                              "the window to answer the request for 600 x 400")
        self.assertEqual(answered, (1024, 640))

        self.display.run("wmctrl", "-i", "-r", str(window), "-b", "add,maximized_vert,maximized_horz")
        wait_until(lambda: run.geometry(window).width > 1800, 10, 0.05, "the window to maximise")

    def test_window_area_is_background_colour_from_the_first_frame(self):
        run = self.program()
        window = run.wait_for_window()
        g = run.geometry(window)
        samples = background_samples(g.width, g.height)
        frames = 0
        logo_seen_at = None
        while True:
            image = self.grab_client(g)
            frames += 1
            wrong = [(x, y, image.pixel(x, y)) for x, y in samples if image.pixel(x, y) != BACKGROUND]
            self.assertEqual(wrong[:5], [], f"frame {frames}: not the background colour")
            if logo_seen_at is None and image.bounding_box(is_accent):
                logo_seen_at = time.monotonic()
            if logo_seen_at is not None and time.monotonic() - logo_seen_at > 1.0:
                break
            self.assertLess(frames, 3000, "the splash page never drew its logo")
        self.screenshot("splash")
        self.assertGreater(frames, 3)

    def test_zoom_keys_scale_the_page_and_reset_it(self):
        run, window = self.start_and_wait_for_window()
        g = run.geometry(window)
        self.display.activate(window)
        box = self.wait_for_logo(g)
        base_height = box[3] - box[1] + 1
        self.assertAlmostEqual(base_height, 48, delta=2)

        def logo_height():
            b = self.logo_box(g)
            return b[3] - b[1] + 1 if b else 0

        def zoomed_to(factor):
            try:
                return wait_until(lambda: abs(logo_height() - base_height * factor) <= 2 and logo_height(), 20, 0.05,
                                  f"the logo at {factor} x")
            except TimedOut:
                self.screenshot(f"not-at-{factor}")
                self.fail(f"the logo is {logo_height()} px high, not {base_height * factor:.0f} ({factor} x)")

        self.display.run("xdotool", "key", "ctrl+equal")
        zoomed_to(1.2)
        self.screenshot("zoomed-in")
        self.display.run("xdotool", "key", "ctrl+0")
        zoomed_to(1.0)
        self.display.run("xdotool", "key", "ctrl+minus")
        zoomed_to(0.8)
        # Ctrl with the wheel turned away from the user zooms in again, without scrolling.
        self.display.run("xdotool", "mousemove", str(g.x + 100), str(g.y + 100))
        self.display.run("xdotool", "keydown", "ctrl", "click", "4", "keyup", "ctrl")
        zoomed_to(1.0)

    def test_closing_the_window_ends_the_program_with_status_0(self):
        run, window = self.start_and_wait_for_window()
        self.display.run("wmctrl", "-i", "-c", str(window))
        self.assertEqual(run.wait(20), 0)
        self.assertEqual(run.said(), [])


if __name__ == "__main__":
    unittest.main()
