"""The stand-in for the desktop's notification service (programs/fake_notifications.cpp) on a
test's session bus, and what it was sent."""

import json
import os

from . import processes
from .waits import wait_until


class NotificationService:
    """Started on `test`'s bus once it owns its name, stopped at the end of the test. With
    `pick`, it picks that action of each notification offering it ("default": a click on it)."""

    def __init__(self, test, pick=None):
        self.log = os.path.join(test.home, "notifications.log")
        stderr = os.path.join(test.home, "notification-service.log")
        service, line = processes.start_reporting(
            lambda fd: [os.environ["QIRO_E2E_FAKE_NOTIFICATIONS"], test.bus.address, str(fd), self.log]
            + (["--pick", pick] if pick else []), stderr, 15)
        test.addCleanup(processes.stop, service)
        test.assertEqual(line, "ready", processes.post_mortem(service, stderr))

    def lines(self):
        """What it was sent, in order: each notification, and {"closed": number} for each close."""
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return [json.loads(line) for line in f]

    def notifications(self):
        return [line for line in self.lines() if "summary" in line]

    def wait_for(self, count, timeout=30):
        """The lines, once there are at least `count` of them."""
        return wait_until(lambda: len(self.lines()) >= count and self.lines(), timeout, 0.05, f"{count} line(s) "
                          "sent to the notification service")
