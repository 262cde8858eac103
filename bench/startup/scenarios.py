"""One run of a contender, timed from exec.

Two roads: to the splash page on screen (the logo's colour polled straight from the X server),
and to the site on loopback (its first request and the request its page sends from its load
event, as the site server sees them, and its colour on screen). Memory is the whole process tree's PSS three seconds
after the page is there.
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from harness import Program, grab, wait_until  # noqa: E402
from harness.windows import geometry  # noqa: E402

from tree import pss_mib  # noqa: E402

ACCENT = bytes((0x5F, 0x4C, 0xFE))
SITE_COLOUR = bytes((0x2D, 0x6A, 0x4F))
SITE_PAGE = ("<!DOCTYPE html><title>site</title><style>html { background: #2d6a4f; }</style>"
             "<script>window.addEventListener('load', () => fetch('/loaded'));</script>")


def _colour_visible(display, g, colour):
    raw = grab(display.name, g.x + g.width // 2 - 200, g.y + g.height // 2 - 100, 400, 200)._rgb
    at = raw.find(colour)
    while at != -1:
        if at % 3 == 0:
            return True
        at = raw.find(colour, at + 1)
    return False


def _start(command, page, home, display, bus):
    argv = command(page, home)
    run = Program(argv[0], home, display=display, bus=bus, args=argv[1:])
    started = time.monotonic()
    run.start()
    return run, started


def splash_run(command, page, home, display, bus):
    """ms from exec to the splash logo on screen, and MiB."""
    run, started = _start(command, page, home, display, bus)
    try:
        window = run.wait_for_window(30)
        g = geometry(display, window)
        wait_until(lambda: _colour_visible(display, g, ACCENT), 30, 0.002, "the splash logo")
        shown = time.monotonic() - started
        time.sleep(3)
        return {"splash on screen (ms)": shown * 1000, "memory at splash (MiB)": pss_mib(run.pid)}
    finally:
        run.stop()


def site_run(command, page, home, display, bus, site):
    """ms from exec to the site's first request, to its load event and to the site on screen,
    and MiB."""
    before = len(site.requests())
    run, started = _start(command, page, home, display, bus)
    try:
        window = run.wait_for_window(30)
        g = geometry(display, window)
        wait_until(lambda: _colour_visible(display, g, SITE_COLOUR), 60, 0.002, "the site on screen")
        shown = time.monotonic() - started
        wait_until(lambda: any(r.path == "/loaded" for r in site.requests()[before:]), 30, 0.005,
                   "the site's load event")
        requests = site.requests()[before:]
        first = requests[0].time - started
        loaded = next(r for r in requests if r.path == "/loaded").time - started
        time.sleep(3)
        return {"site's first request (ms)": first * 1000, "site's load event (ms)": loaded * 1000,
                "site on screen (ms)": shown * 1000, "memory on the site (MiB)": pss_mib(run.pid)}
    finally:
        run.stop()
