"""The program variant that reports what its window does (tests/e2e/programs/window_report.cpp):
the navigations its web view asks about, the context menu's items, the find bar's count, the web
view's sound and the window's note."""

import os

from .program import Program
from .waits import wait_until


class ReportingProgram(Program):
    def reported(self, kind):
        """The reports of one kind ("navigation", "menu", "find count", "muted", "note"...), oldest
        first."""
        prefix = kind + " "
        return [line[len(prefix):] for line in self.stdout().splitlines() if line.startswith(prefix)]

    def wait_for_report(self, kind, predicate=lambda value: True, timeout=20):
        """The first report of `kind` for which predicate holds, once it has come."""
        def found():
            return next((value for value in self.reported(kind) if predicate(value)), None)
        return wait_until(found, timeout, 0.05, f"a {kind!r} report")

    def navigations(self, kind=None):
        """(kind, address) of each navigation asked about, in order; only those of `kind` if given."""
        pairs = [tuple(value.split(" ", 1)) for value in self.reported("navigation")]
        return [pair for pair in pairs if kind is None or pair[0] == kind]


def is_dark(rgb):
    return max(rgb) < 60


def note_box(test, run, window):
    """The window's note on screen: the dark box at the top of the page, over the middle of it,
    as (left, top, right, bottom) in client coordinates; None while there is none. The page
    under it must be light."""
    image = test.grab_client_rows(run.geometry(window), 0, 120)
    middle = image.width // 2
    start = next(((middle, y) for y in range(image.height) if is_dark(image.pixel(middle, y))), None)
    return image.region_box(start, is_dark) if start else None


def start_reporting_program(test, **kwargs):
    """A run of the reporting variant, on `test`'s display and bus unless told otherwise, stopped
    when the test ends."""
    kwargs.setdefault("display", test.display)
    kwargs.setdefault("bus", test.bus)
    run = ReportingProgram(os.environ["QIRO_E2E_WINDOW_REPORT_PROGRAM"], kwargs.pop("home", test.home), **kwargs)
    test.addCleanup(run.stop)
    return run.start()
