"""Finding the program's windows and reading their geometry with the usual X tools."""

import re
import subprocess
import time
from dataclasses import dataclass


@dataclass
class Geometry:
    x: int       # client area, absolute
    y: int
    width: int
    height: int
    mapped: bool

    @property
    def center(self):
        return self.x + self.width / 2, self.y + self.height / 2


def visible_windows(display, pid, attempts=5):
    """Ids of the mapped top-level windows that carry the process id `pid`.

    A window that goes away while xdotool walks the tree makes the whole search fail with an X
    error; such a search is asked again rather than read as "no windows"."""
    for _ in range(attempts):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=display.env(),
                                capture_output=True, text=True, timeout=15)
        if result.returncode in (0, 1) and not result.stderr.strip():
            return [int(line) for line in result.stdout.split()]
        time.sleep(0.05)
    raise RuntimeError(f"xdotool search kept failing: {result.stderr.strip()}")


def geometry(display, window):
    out = display.run("xwininfo", "-id", str(window))

    def number(label):
        return int(re.search(rf"{label}:\s+(-?\d+)", out).group(1))

    return Geometry(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                    number("Height"), "IsViewable" in out)


def title(display, window):
    return display.run("xdotool", "getwindowname", str(window)).rstrip("\n")


def window_states(display, window):
    out = display.run("xprop", "-id", str(window), "_NET_WM_STATE")
    return set(re.findall(r"_NET_WM_STATE_\w+", out))
