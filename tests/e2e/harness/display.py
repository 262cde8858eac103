import os
import shutil
import subprocess
import tempfile

from . import display_numbers, processes, screen
from .waits import TimedOut, wait_until

# Generous: on a loaded machine a starting X server can take its time.
START_TIMEOUT = 60


class Display:
    """A private Xvfb server, optionally with the openbox window manager on it."""

    def __init__(self, width=1920, height=1080, window_manager=True):
        self.width, self.height = width, height
        self.window_manager = window_manager
        self.name = None
        self._xvfb = self._wm = None
        self._number = None
        self._dir = None

    def start(self):
        """Starts the server (and the window manager); stops again whatever started if a part fails."""
        try:
            self._dir = tempfile.mkdtemp(prefix="qiro-x-")
            self._number = display_numbers.reserve()
            self._start_server()
            if self.window_manager:
                self._start_window_manager()
        except BaseException:
            self.stop()
            raise
        return self

    def _log(self, name):
        return os.path.join(self._dir, f"{name}.log")

    def _start_server(self):
        number = self._number.number
        # The number is given; -displayfd still says when the server accepts clients. The server
        # inherits the number's lock, so the number stays taken while it runs. Without key repeat
        # (-r): on a loaded machine xdotool may be held up for longer than the repeat delay between
        # a key's press and its release, and the server would press the key again by itself.
        self._xvfb, reported = processes.start_reporting(
            lambda fd: ["Xvfb", f":{number}", "-displayfd", str(fd), "-screen", "0", f"{self.width}x{self.height}x24",
                        "-nolisten", "tcp", "-noreset", "-r"],
            self._log("xvfb"), START_TIMEOUT, pass_fds=(self._number.fd,))
        if reported != str(number):
            raise RuntimeError(self._failure("Xvfb", self._xvfb, f"did not report display :{number} "
                                             f"within {START_TIMEOUT} s (it wrote {reported!r})"))
        self.name = f":{number}"

    def _start_window_manager(self):
        config = os.path.join(self._dir, "openbox")
        os.makedirs(config)
        env = dict(self.env(), HOME=self._dir, XDG_CONFIG_HOME=config)
        with open(self._log("openbox"), "wb") as log:
            self._wm = processes.spawn(["openbox", "--sm-disable"], env=env, stdout=log, stderr=subprocess.STDOUT)
        # The window manager is ready once it has claimed the screen's manager selection.
        wait_until(self._wm_running, 15, 0.05, "openbox to manage the screen")

    def _wm_running(self):
        if processes.exit_status(self._wm) is not None:
            raise RuntimeError(self._failure("openbox", self._wm, "ended before managing the screen"))
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(),
                                capture_output=True, text=True, timeout=5)
        return "window id" in result.stdout

    def window_manager_state(self):
        if not self.window_manager:
            return "no window manager"
        status = processes.exit_status(self._wm) if self._wm else "not started"
        return "openbox running" if status is None else f"openbox ended ({status})"

    def _failure(self, what, process, how):
        return f"{what} {how}; " + processes.post_mortem(process, self._log(what.lower()))

    def env(self):
        return {"DISPLAY": self.name, "PATH": os.environ.get("PATH", "/usr/bin:/bin")}

    def run(self, *argv, check=True):
        """Runs an X client (xdotool, wmctrl, xprop...) on this display and returns its output."""
        result = subprocess.run(list(argv), env=self.env(), capture_output=True, text=True, timeout=15)
        if check and result.returncode != 0:
            raise RuntimeError(f"{argv[0]} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def activate(self, window, timeout=15):
        """Gives `window` the focus through the window manager, and waits until it has it. The
        manager drops a request that comes before it has taken the window on (a dialog just
        mapped), so the request is sent again until it takes."""
        def active():
            if self.run("xdotool", "getactivewindow", check=False).strip() == str(window):
                return True
            self.run("xdotool", "windowactivate", str(window), check=False)
            return False

        try:
            wait_until(active, timeout, 0.2, f"window {window} to have the focus")
        except TimedOut as e:
            raise TimedOut(f"{e}: it is {self._describe(window)}; the focus is on "
                           f"{self._describe(self.run('xdotool', 'getactivewindow', check=False).strip())}") from None

    def _describe(self, window):
        if not window:
            return "no window"
        props = self.run("xprop", "-id", str(window), "WM_NAME", "WM_CLASS", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                         "WM_TRANSIENT_FOR", check=False)
        return f"{window} ({'; '.join(line.strip() for line in props.splitlines())})"

    def stop(self):
        if self.name:
            screen.disconnect(self.name)
            self.name = None
        processes.stop(self._wm)
        processes.stop(self._xvfb)
        self._wm = self._xvfb = None
        if self._number:
            self._number.release()
            self._number = None
        if self._dir:
            shutil.rmtree(self._dir, ignore_errors=True)
            self._dir = None
