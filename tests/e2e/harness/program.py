import os
import re

from . import processes, windows
from .waits import TimedOut, wait_until


class Program:
    """One run of the program with a home of its own.

    The environment holds only what a desktop session would give it: the display, the session
    bus, a language and the XDG folders of `home` (so runs can share or not share a home).
    """

    def __init__(self, executable, home, display=None, bus=None, lang="C.UTF-8", extra_env=None, args=()):
        self.executable = executable
        self.home = home
        self.display = display
        self.args = list(args)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "LANG": lang,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(home, "run"),
            # The test session has no accessibility bus; without these GTK and WebKit's helper
            # processes say so on standard error, which the program itself keeps silent. The
            # sandboxed web process is told of the bus by WebKit, which says "none" here.
            "NO_AT_BRIDGE": "1",
            "WEBKIT_A11Y_BUS_ADDRESS": "",
        }
        if display is not None:
            self.env["DISPLAY"] = display.name
        if bus is not None:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        self.env.update(extra_env or {})
        self.process = None
        self.stdout_path = os.path.join(home, "program.stdout")
        self.stderr_path = os.path.join(home, "program.stderr")

    def start(self):
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.process = processes.spawn([self.executable, *self.args], env=self.env, stdout=out, stderr=err,
                                           cwd=self.home)
        return self

    @property
    def pid(self):
        return self.process.pid

    def wait(self, timeout):
        """The exit status, once the program ended within `timeout` s."""
        status = processes.wait_for_exit(self.process, timeout)
        if status is None:
            raise AssertionError(f"program still running after {timeout} s")
        return status

    def running(self):
        return self.process is not None and processes.exit_status(self.process) is None

    def stop(self):
        processes.stop(self.process)

    def stdout(self):
        with open(self.stdout_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def said(self):
        """The program's own lines on standard error. The web engine's helper processes share
        it, and the sandbox's D-Bus proxy, a process without a name in a process namespace of
        its own, logs GLib warnings there when a connection fails: under load, or given a session
        bus address that does not parse. GLib writes them "** (process:2): WARNING **: ..." or,
        with a log domain, "(process:2): GLib-GIO-WARNING **: ...", after an empty line. The
        program writes no empty lines."""
        helper = re.compile(rf"(\*\* )?\(process:(?!{self.pid}\))\d+\): ")
        return [line for line in self.stderr().splitlines() if line and not helper.match(line)]

    # Windows.
    def windows(self):
        return windows.visible_windows(self.display, self.pid)

    def wait_for_window(self, timeout=30):
        """The program's one mapped window, once it exists."""
        def found():
            if not self.running():
                raise AssertionError(f"program ended ({processes.exit_status(self.process)}) before showing a window:\n"
                                     f"{self.stderr()}")
            return self.windows()
        try:
            return wait_until(found, timeout, 0.01, "the program's window")[0]
        except TimedOut as e:
            raise TimedOut(f"{e}: {self.why_no_window()}") from None

    def why_no_window(self):
        """What the display and the process show while no mapped window carries the process's
        id: a window without _NET_WM_PID, one never mapped, or a main thread held up before it."""
        return (f"{windows.describe_windows(self.display)}; the program's main thread: "
                f"{processes.main_thread_state(self.pid)}; {self.display.window_manager_state()}")

    def geometry(self, window):
        return windows.geometry(self.display, window)

    def title(self, window):
        return windows.title(self.display, window)
