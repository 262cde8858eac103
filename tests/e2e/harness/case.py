import os
import shutil
import tempfile
import unittest

from . import screen
from .display import Display
from .program import Program
from .session_bus import SessionBus


# An empty file there makes GTK and WebKit believe they run inside Flatpak. WebKit run as root
# with its session bus's socket straight in "/" has left one there before.
FLATPAK_MARK = "/.flatpak-info"


def required_env(name):
    value = os.environ.get(name)
    if not value:
        raise unittest.SkipTest(f"{name} is not set: run the end-to-end tests through ctest")
    return value


class ProgramTestCase(unittest.TestCase):
    """A display with a window manager and a private session bus per test; the program's
    runs get a temporary home. Everything is stopped again after the test, pass or fail."""

    window_manager = True

    def setUp(self):
        if os.path.exists(FLATPAK_MARK):
            raise AssertionError(f"{FLATPAK_MARK} is at the machine's root: while it is there GTK puts no _NET_WM_PID "
                                 "on its windows, so no window of the program can be found by its process, and "
                                 "WebKit runs its pages without the sandbox; find what left it, remove it, and run "
                                 "the tests again")
        self.executable = required_env("QIRO_E2E_PROGRAM")
        self.artifacts = os.environ.get("QIRO_E2E_ARTIFACTS") or tempfile.gettempdir()
        self.home = tempfile.mkdtemp(prefix="qiro-home-")
        self.addCleanup(shutil.rmtree, self.home, True)
        # Each clean-up is registered before its start, so a start that fails half-way is undone too.
        self.display = Display(window_manager=self.window_manager)
        self.addCleanup(self.display.stop)
        self.display.start()
        self.bus = self.session_bus()

    def session_bus(self, socket_path=None):
        """A private session bus (at `socket_path`, if given), stopped at the end of the test."""
        bus = SessionBus(socket_path)
        self.addCleanup(bus.stop)
        return bus.start()

    def program(self, **kwargs):
        """A run of the program on this test's display and bus; stopped at the end of the test."""
        kwargs.setdefault("display", self.display)
        kwargs.setdefault("bus", self.bus)
        run = Program(self.executable, kwargs.pop("home", self.home), **kwargs)
        self.addCleanup(run.stop)
        return run.start()

    def grab_client(self, geometry):
        """The pixels of a window's client area, as the screen shows them now."""
        return screen.grab(self.display.name, geometry.x, geometry.y, geometry.width, geometry.height)

    def grab_client_rows(self, geometry, top, height):
        """The pixels of `height` rows of a window's client area from row `top` on."""
        return screen.grab(self.display.name, geometry.x, geometry.y + top, geometry.width, height)

    def screenshot(self, name, display=None):
        """Saves the whole screen (of this test's display, or of `display`) under the artifacts
        folder and returns the path."""
        os.makedirs(self.artifacts, exist_ok=True)
        path = os.path.join(self.artifacts, f"{self.id()}.{name}.png")
        screen.save_png((display or self.display).name, path)
        return path
