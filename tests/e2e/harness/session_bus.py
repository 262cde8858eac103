import os
import shutil
import tempfile
from xml.sax.saxutils import escape

from . import processes

# A session bus as a desktop's, less the system's service folders: nothing is started on
# demand. With them the first program to ask for the accessibility bus would start
# at-spi-bus-launcher, and whether WebKit's processes then reach it (or say on standard error
# that they cannot) is up to timing. Here the question is answered "no such service", always.
# The limits are those of Debian's session.conf, so large messages pass as on a desktop.
CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  <limit name="max_incoming_bytes">1000000000</limit>
  <limit name="max_incoming_unix_fds">250000000</limit>
  <limit name="max_outgoing_bytes">1000000000</limit>
  <limit name="max_outgoing_unix_fds">250000000</limit>
  <limit name="max_message_size">1000000000</limit>
  <limit name="auth_timeout">240000</limit>
  <limit name="pending_fd_timeout">150000</limit>
  <limit name="max_completed_connections">100000</limit>
  <limit name="max_incomplete_connections">10000</limit>
  <limit name="max_connections_per_user">100000</limit>
  <limit name="max_names_per_connection">50000</limit>
  <limit name="max_match_rules_per_connection">50000</limit>
  <limit name="max_replies_per_connection">50000</limit>
</busconfig>
"""

START_TIMEOUT = 15


class SessionBus:
    """A private D-Bus session bus on a socket in a temporary folder, or at `socket_path`."""

    def __init__(self, socket_path=None):
        self.address = None
        self._socket_path = socket_path
        self._daemon = None
        self._dir = None

    def start(self):
        """Starts the daemon; stops it again if it does not come up."""
        try:
            self._start()
        except BaseException:
            self.stop()
            raise
        return self

    def _start(self):
        self._dir = tempfile.mkdtemp(prefix="qiro-bus-")
        socket_path = self._socket_path or os.path.join(self._dir, "bus")
        config = os.path.join(self._dir, "session.conf")
        with open(config, "w") as f:
            f.write(CONFIG.format(socket=escape(socket_path)))
        log_path = os.path.join(self._dir, "dbus-daemon.log")
        self._daemon, address = processes.start_reporting(
            lambda fd: ["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile", f"--print-address={fd}"],
            log_path, START_TIMEOUT)
        if not address:
            raise RuntimeError(f"dbus-daemon did not report its address within {START_TIMEOUT} s; "
                               + processes.post_mortem(self._daemon, log_path))
        self.address = address

    def stop(self):
        processes.stop(self._daemon)
        self._daemon = None
        if self._dir:
            shutil.rmtree(self._dir, ignore_errors=True)
            self._dir = None
