"""The page zoom the user chose on the site comes back at the next start, from a small file of
its own; the splash page always opens at 1, and a file that is not right is no file."""

import json
import os
import unittest
from urllib.parse import unquote

from harness import ProgramTestCase, wait_until
from harness.site import logo_box, start_site

# The page's width in CSS pixels tells its zoom: 1280 at 1, 1280 / 1.4 at 1.4. The first
# report comes while the page is still being read, before anything could resize it.
SITE_PAGE = """<!DOCTYPE html><title>site</title><script>
fetch("/width?" + innerWidth);
const show = () => { document.title = "width " + innerWidth; };
addEventListener("load", show);
addEventListener("resize", show);
</script>"""
LOGO_HEIGHT_AT_1 = 48


def width_at(zoom):
    return 1280 / zoom


class ZoomKept(ProgramTestCase):
    def zoom_file(self):
        return os.path.join(self.home, ".config", "com.qiro.desktop", ".zoom-level.json")

    def start_site(self):
        return start_site(self, {"/": SITE_PAGE})

    def page_width(self, run, window):
        title = run.title(window)
        return int(title.split(" ")[1]) if title.startswith("width ") else None

    def wait_for_width(self, run, window, zoom):
        wait_until(lambda: (w := self.page_width(run, window)) is not None and abs(w - width_at(zoom)) <= 1, 30, 0.05,
                   f"the site's page at zoom {zoom}")

    def close(self, run, window):
        self.display.run("wmctrl", "-i", "-c", str(window))
        self.assertEqual(run.wait(20), 0)

    def test_zoom_on_the_site_comes_back_after_a_restart_and_the_splash_stays_at_1(self):
        site = self.start_site()
        run = self.program()
        window = run.wait_for_window()
        self.wait_for_width(run, window, 1.0)
        self.display.activate(window)
        self.display.run("xdotool", "key", "ctrl+equal", "ctrl+equal")
        self.wait_for_width(run, window, 1.4)
        self.close(run, window)
        with open(self.zoom_file()) as f:
            self.assertEqual(json.load(f), {"main": 1.4})

        # Without the site the splash page stays, offline, at its own zoom.
        site.stop()
        run = self.program()
        window = run.wait_for_window()
        geometry = run.geometry(window)
        box = wait_until(lambda: logo_box(self.grab_client(geometry)), 30, 0.05, "the splash logo")
        self.assertAlmostEqual(box[3] - box[1] + 1, LOGO_HEIGHT_AT_1, delta=2)

        # Back again, the site opens at the kept zoom from its first moment.
        site = self.start_site()
        self.display.activate(window)
        self.display.run("xdotool", "key", "F5")  # try again now
        self.wait_for_width(run, window, 1.4)
        # The page's report is a fetch of its own, which may come after its title.
        widths = wait_until(lambda: [int(unquote(r.path.split("?", 1)[1])) for r in site.requests()
                                     if r.path.startswith("/width?")], 10, 0.05, "the page's first width")
        first_width = widths[0]
        self.assertAlmostEqual(first_width, width_at(1.4), delta=1)
        self.close(run, window)

    def test_a_file_that_is_not_right_gives_zoom_1_and_stays_as_it_was(self):
        self.start_site()
        bad_files = {"cut off": '{"main": 1.4', "above the highest zoom": '{"main": 40}',
                     "not a number": '{"main": "1.4"}', "not json": "zoom = 1.4"}
        for name, text in bad_files.items():
            with self.subTest(name):
                os.makedirs(os.path.dirname(self.zoom_file()), exist_ok=True)
                with open(self.zoom_file(), "w") as f:
                    f.write(text)
                run = self.program()
                window = run.wait_for_window()
                self.wait_for_width(run, window, 1.0)
                self.close(run, window)
                with open(self.zoom_file()) as f:
                    self.assertEqual(f.read(), text)


if __name__ == "__main__":
    unittest.main()
