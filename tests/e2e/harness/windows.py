"""Finding the program's windows and reading their geometry with the usual X tools."""

import re
import subprocess
import time
from dataclasses import dataclass

from . import processes
from .waits import wait_until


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


def describe_windows(display):
    """Every window of the display that names its program (WM_CLASS), in any state, with its map
    state and _NET_WM_PID, and the window manager's client list: what a search for a process's
    mapped windows had to go on."""
    found = []
    for line in display.run("xwininfo", "-root", "-tree", check=False).splitlines():
        named = re.match(r'\s*(0x[0-9a-f]+) .*?: \("([^"]*)" "[^"]*"\)', line)
        if not named:
            continue
        window, program = named.groups()
        state = re.search(r"Map State: (\w+)", display.run("xwininfo", "-id", window, check=False))
        pid = re.search(r"= (\d+)", display.run("xprop", "-id", window, "_NET_WM_PID", check=False))
        found.append(f"{window} ({program}) {state.group(1) if state else 'gone'}, "
                     f"_NET_WM_PID {pid.group(1) if pid else 'none'}")
    managed = display.run("xprop", "-root", "_NET_CLIENT_LIST", check=False).strip()
    return f"windows: {'; '.join(found) or 'none'}; {managed or 'no _NET_CLIENT_LIST'}"


def geometry(display, window):
    out = display.run("xwininfo", "-id", str(window))

    def number(label):
        return int(re.search(rf"{label}:\s+(-?\d+)", out).group(1))

    return Geometry(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                    number("Height"), "IsViewable" in out)


def title(display, window):
    return display.run("xdotool", "getwindowname", str(window)).rstrip("\n")


def icon_sizes(display, window):
    """The sizes of the square icons the window offers in _NET_WM_ICON, smallest first."""
    # Without -len xprop reads only the start of a property this long, and misses the 256 px one.
    text = display.run("xprop", "-len", "100000000", "-id", str(window), "_NET_WM_ICON", check=False)
    return sorted(int(w) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", text) if w == h)


def window_states(display, window):
    out = display.run("xprop", "-id", str(window), "_NET_WM_STATE")
    return set(re.findall(r"_NET_WM_STATE_\w+", out))


class RootMessages:
    """The client messages sent to the root window, as the window manager gets them: how
    programs ask it for things (xev watching the root window, into a log file)."""

    def __init__(self, display, log_path):
        self.display, self.log_path = display, log_path
        self._xev = None

    def start(self):
        with open(self.log_path, "wb") as log:
            self._xev = processes.spawn(["xev", "-root", "-event", "substructure"], env=self.display.env(),
                                        stdout=log, stderr=subprocess.STDOUT)

        def sees_a_probe():
            # Nothing says when xev starts watching: ask for the desktop we are on until it has
            # seen the request.
            self.display.run("wmctrl", "-s", "0")
            return self.count("_NET_CURRENT_DESKTOP")

        wait_until(sees_a_probe, 15, 0.1, "xev to see a message on the root window")
        return self

    def count(self, message_type, window=None):
        """How many messages of `message_type` (about `window`, if given) were sent so far."""
        with open(self.log_path, errors="replace") as f:
            found = re.findall(r"ClientMessage event, [^\n]*window (0x[0-9a-f]+),\s+message_type 0x[0-9a-f]+ \((\w+)\)",
                               f.read())
        return sum(1 for about, kind in found if kind == message_type and (window is None or int(about, 16) == window))

    def stop(self):
        processes.stop(self._xev)
        self._xev = None
