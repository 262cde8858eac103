"""One start of a contender, timed from exec to the site.

The site's page has one colour and sends a request from its load event. Exec to the load event
is when the site server sees that request; exec to the site on screen is when the site's colour
is first read from the X server in the middle of the window; memory is the whole process tree's
private memory once the page has been there for a while.
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from harness import Program, grab, wait_until  # noqa: E402
from harness.windows import geometry  # noqa: E402

from tree import uss_mib  # noqa: E402

SITE_COLOUR = bytes((0x2D, 0x6A, 0x4F))
SITE_PAGE = ("<!DOCTYPE html><title>site</title><style>html { background: #2d6a4f; }</style>"
             "<script>window.addEventListener('load', () => fetch('/loaded'));</script>")
SITE_PAGES = {"/": SITE_PAGE, "/loaded": (204, "text/plain", b"")}

LOAD = "exec → load event (ms)"
ON_SCREEN = "exec → site on screen (ms)"
MEMORY = "private memory, USS (MiB)"


def _colour_visible(display, g, colour):
    raw = grab(display.name, g.x + g.width // 2 - 200, g.y + g.height // 2 - 100, 400, 200)._rgb
    at = raw.find(colour)
    while at != -1:
        if at % 3 == 0:
            return True
        at = raw.find(colour, at + 1)
    return False


def site_run(contender, url, home, display, bus, site, settle_s):
    """{metric: value} of one start of `contender` on the site at `url`."""
    before = len(site.requests())
    argv, env = contender.command(url, home), contender.env
    run = Program(argv[0], home, display=display, bus=bus, args=argv[1:], extra_env=env)
    started = time.monotonic()
    run.start()
    try:
        window = run.wait_for_window(30)
        g = geometry(display, window)
        wait_until(lambda: _colour_visible(display, g, SITE_COLOUR), 60, 0.002, "the site on screen")
        shown = time.monotonic() - started
        wait_until(lambda: any(r.path == "/loaded" for r in site.requests()[before:]), 30, 0.005,
                   "the site's load event")
        loaded = next(r for r in site.requests()[before:] if r.path == "/loaded").time - started
        time.sleep(settle_s)
        return {LOAD: loaded * 1000, ON_SCREEN: shown * 1000, MEMORY: uss_mib(run.pid)}
    finally:
        run.stop()
