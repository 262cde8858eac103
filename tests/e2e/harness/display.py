import os
import shutil
import subprocess
import tempfile

from . import processes, screen
from .waits import wait_until


class Display:
    """A private Xvfb server, optionally with the openbox window manager on it."""

    def __init__(self, width=1920, height=1080, window_manager=True):
        self.width, self.height = width, height
        self.window_manager = window_manager
        self.name = None
        self._xvfb = self._wm = None
        self._dir = None

    def start(self):
        self._dir = tempfile.mkdtemp(prefix="qiro-x-")
        read_end, write_end = os.pipe()
        # -displayfd makes the server pick a free display and report it once it accepts clients.
        self._xvfb = processes.spawn(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.width}x{self.height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = self._read_display_number(read_end)
        self.name = f":{number}"
        if self.window_manager:
            self._start_window_manager()
        return self

    def _read_display_number(self, fd):
        import select
        # Generous: on a loaded machine a starting X server can take its time.
        ready, _, _ = select.select([fd], [], [], 60)
        if not ready:
            os.close(fd)
            raise RuntimeError("Xvfb did not report a display within 60 s")
        data = b""
        while not data.endswith(b"\n"):
            chunk = os.read(fd, 16)
            if not chunk:
                break
            data += chunk
        os.close(fd)
        return int(data.strip())

    def _start_window_manager(self):
        config = os.path.join(self._dir, "openbox")
        os.makedirs(config)
        env = dict(self.env(), HOME=self._dir, XDG_CONFIG_HOME=config)
        self._wm = processes.spawn(["openbox", "--sm-disable"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The window manager is ready once it has claimed the screen's manager selection.
        wait_until(lambda: self._wm_running(), 15, 0.05, "openbox to manage the screen")

    def _wm_running(self):
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(),
                                capture_output=True, text=True, timeout=5)
        return "window id" in result.stdout

    def env(self):
        return {"DISPLAY": self.name, "PATH": os.environ.get("PATH", "/usr/bin:/bin")}

    def run(self, *argv, check=True):
        """Runs an X client (xdotool, wmctrl, xprop...) on this display and returns its output."""
        result = subprocess.run(list(argv), env=self.env(), capture_output=True, text=True, timeout=15)
        if check and result.returncode != 0:
            raise RuntimeError(f"{argv[0]} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def stop(self):
        if self.name:
            screen.disconnect(self.name)
        processes.stop(self._wm)
        processes.stop(self._xvfb)
        self._wm = self._xvfb = None
        if self._dir:
            shutil.rmtree(self._dir, ignore_errors=True)
            self._dir = None
