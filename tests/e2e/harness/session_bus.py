import os
import shutil
import subprocess
import tempfile

from . import processes


class SessionBus:
    """A private D-Bus session bus (dbus-daemon --session) on a socket in a temporary folder."""

    def __init__(self):
        self.address = None
        self._daemon = None
        self._dir = None

    def start(self):
        import select
        self._dir = tempfile.mkdtemp(prefix="qiro-bus-")
        read_end, write_end = os.pipe()
        self._daemon = processes.spawn(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile",
             f"--address=unix:path={self._dir}/bus", f"--print-address={write_end}"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        ready, _, _ = select.select([read_end], [], [], 15)
        line = os.read(read_end, 4096).decode() if ready else ""
        os.close(read_end)
        if not line.strip():
            raise RuntimeError("dbus-daemon did not report its address within 15 s")
        self.address = line.strip()
        return self

    def stop(self):
        processes.stop(self._daemon)
        self._daemon = None
        if self._dir:
            shutil.rmtree(self._dir, ignore_errors=True)
            self._dir = None
