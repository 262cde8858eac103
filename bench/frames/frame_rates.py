"""Frame rates of a contender on the pages of pages.py: the animation frames the page ran per
second, and the frames that reached the screen per second (distinct counter colours read from
the X server in the middle of the window, polled far faster than the frames come)."""

import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from harness import Program, grab, wait_until  # noqa: E402
from harness.windows import geometry  # noqa: E402

PAGE_FPS = "animation frames the page ran (per s)"
SCREEN_FPS = "frames on screen (per s)"


def frames_run(contender, url, home, display, bus, site):
    before = len(site.requests())
    argv = contender.command(url, home)
    run = Program(argv[0], home, display=display, bus=bus, args=argv[1:], extra_env=contender.env)
    run.start()
    try:
        window = run.wait_for_window(30)
        g = geometry(display, window)
        cx, cy = g.x + g.width // 2, g.y + g.height // 2

        def reported():
            return next((r for r in site.requests()[before:] if r.path.startswith("/frames?")), None)

        seen, first_seen = set(), None
        deadline = time.monotonic() + 60
        while not reported() and time.monotonic() < deadline:
            rgb = bytes(grab(display.name, cx - 2, cy - 2, 1, 1)._rgb)
            if rgb[2] == 128:  # the counter's square, not the page's background
                if first_seen is None:
                    first_seen = time.monotonic()
                seen.add(rgb)
            time.sleep(0.0005)
        done = reported()
        if not done:
            raise AssertionError("the page did not report its frames")
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(done.path).query)
        page_fps = int(query["n"][0]) / (int(query["ms"][0]) / 1000)
        on_screen = len(seen) / (time.monotonic() - first_seen) if first_seen else 0.0
        return {PAGE_FPS: page_fps, SCREEN_FPS: on_screen}
    finally:
        run.stop()
