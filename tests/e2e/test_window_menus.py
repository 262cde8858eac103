"""What the window shows of its own over a page: a context menu that offers nothing the window
refuses, and the page's alert, confirm and prompt as the window's own dialogs, all in the dark
variant of the theme."""

import json
import re
import struct
import unittest
import zlib
from urllib.parse import unquote

from harness import ProgramTestCase, wait_until
from harness.site import start_site
from harness.window_report import start_reporting_program

# Items that would open a window, save a file or open the inspector.
REFUSED = {"open-link-in-new-window", "download-link-to-disk", "open-image-in-new-window", "download-image-to-disk",
           "open-frame-in-new-window", "open-video-in-new-window", "open-audio-in-new-window",
           "download-video-to-disk", "download-audio-to-disk", "inspect-element", "custom"}


def white_png(size=64):
    row = b"\x00" + b"\xff\xff\xff" * size
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * size)) + chunk(b"IEND", b""))


# A light page, so that a dark menu or dialog over it shows: a link and an image to right-click,
# and keys that open the page's dialogs and report their answers.
PAGE = """<!DOCTYPE html><title>menus</title>
<style>body { background: #eee; margin: 0 } a, img { position: fixed; display: block }</style>
<a href="/other" style="left:0;top:0;width:400px;height:300px;background:#ddd;color:#000">a link</a>
<img src="/pic.png" style="left:500px;top:0;width:300px;height:300px">
<script>
const ask = { 1: () => alert("Hello"), 2: () => confirm("Sure?"), 3: () => prompt("Name?", "def") };
addEventListener("keydown", (e) => {
  if (!ask[e.key]) return;
  const answer = ask[e.key]();
  fetch("/answer?" + encodeURIComponent(JSON.stringify({ key: e.key, answer: answer === undefined ? "none" : answer })));
});
</script>"""


class WindowMenus(ProgramTestCase):
    def start(self):
        self.site = start_site(self, {"/": PAGE, "/other": "<title>other</title>",
                                      "/pic.png": (200, "image/png", white_png())})
        run = start_reporting_program(self)
        window = run.wait_for_window()
        wait_until(lambda: run.title(window) == "menus", 30, 0.05, "the page")
        self.display.activate(window)
        return run, window

    def test_context_menu_offers_nothing_that_opens_a_window_or_saves_a_file_and_is_dark(self):
        run, window = self.start()
        g = run.geometry(window)
        wait_until(lambda: self.grab_client(g).pixel(600, 100) == (255, 255, 255), 20, 0.05, "the image to show")
        cases = {"link": ((100, 100), "copy-link-to-clipboard"), "image": ((600, 100), "copy-image-to-clipboard")}
        for name, ((x, y), kept) in cases.items():
            with self.subTest(name):
                menus = len(run.reported("menu"))
                self.display.run("xdotool", "mousemove", str(g.x + x), str(g.y + y), "click", "3")
                wait_until(lambda: len(run.reported("menu")) > menus, 20, 0.05, "the context menu")
                items = set(run.reported("menu")[-1].split(","))
                self.assertIn(kept, items)
                self.assertEqual(items & REFUSED, set())
                # The menu opens down and right of the pointer, over the light page.
                wait_until(lambda: screen_area(self, g.x + x + 10, g.y + y + 10, 120, 40).mean_luminance() < 90, 10,
                           0.05, "a dark menu over the page")
                self.screenshot(f"menu-{name}")
                self.display.run("xdotool", "key", "Escape")
                wait_until(lambda: screen_area(self, g.x + x + 10, g.y + y + 10, 120, 40).mean_luminance() > 150, 10,
                           0.05, "the menu to close")

    def test_page_dialogs_are_the_windows_own_titled_dark_and_answered(self):
        run, window = self.start()
        cases = [("1", ["Return"], "none"), ("2", ["Return"], True), ("2", ["Escape"], False),
                 ("3", ["ctrl+a", "a", "b", "c", "Return"], "abc"), ("3", ["Escape"], None)]
        for number, (key, answer_keys, expected) in enumerate(cases, start=1):
            with self.subTest(key=key, keys=answer_keys):
                self.display.run("xdotool", "key", key)
                dialog = wait_until(lambda: [w for w in run.windows() if w != window], 20, 0.05, "the dialog")[0]
                self.assertEqual(run.title(dialog), "GemLot")
                transient = self.display.run("xprop", "-id", str(dialog), "WM_TRANSIENT_FOR")
                self.assertEqual(int(re.search(r"0x[0-9a-f]+", transient).group(0), 16), window, transient)
                wait_until(lambda: self.display.run("xdotool", "getactivewindow", check=False).strip() == str(dialog),
                           10, 0.05, "the dialog to have the focus")
                wait_until(lambda: self.grab_client(run.geometry(dialog)).mean_luminance() < 100, 10, 0.05,
                           "the dialog drawn dark")
                if number == 1:
                    self.screenshot("alert")
                self.display.run("xdotool", "key", *answer_keys)
                answers = wait_until(lambda: len(self.answers()) >= number and self.answers(), 20, 0.05,
                                     "the page's answer")
                self.assertEqual(answers[-1], {"key": key, "answer": expected})
                wait_until(lambda: run.windows() == [window], 10, 0.05, "the dialog to close")

    def answers(self):
        return [json.loads(unquote(r.path.split("?", 1)[1])) for r in self.site.requests()
                if r.path.startswith("/answer?")]


def screen_area(test, left, top, width, height):
    from harness import grab
    return grab(test.display.name, left, top, width, height)


if __name__ == "__main__":
    unittest.main()
