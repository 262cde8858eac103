"""The desktop's startup notification ends for every start, also for one handed over to the
running copy, so that the launcher does not show a start as busy until its time runs out."""

import re
import shutil
import tempfile
import unittest

from harness import ProgramTestCase
from harness.startup_notification import StartupListener


def removes(startup_id):
    """Whether a message ends the notification `startup_id` (its value may be quoted)."""
    pattern = re.compile(r'^remove:.*\bID="?' + re.escape(startup_id) + r'"?(\s|$)')
    return lambda message: bool(pattern.match(message))


class StartupNotification(ProgramTestCase):
    def setUp(self):
        super().setUp()
        self.listener = StartupListener(self.display.name)
        self.addCleanup(self.listener.close)

    def another_home(self):
        home = tempfile.mkdtemp(prefix="qiro-home-")
        self.addCleanup(shutil.rmtree, home, True)
        return home

    def window_startup_id(self, window):
        out = self.display.run("xprop", "-id", str(window), "_NET_STARTUP_ID", check=False)
        return out.split("=", 1)[1].strip().strip('"') if "=" in out else None

    def test_a_start_handed_over_ends_its_notification_at_the_running_window(self):
        first = self.program(extra_env={"DESKTOP_STARTUP_ID": "first-launch_TIME100"})
        window = first.wait_for_window()
        self.listener.wait_for(removes("first-launch_TIME100"), what="the first start's notification to end")

        later = self.program(home=self.another_home(), extra_env={"DESKTOP_STARTUP_ID": "second-launch_TIME200"})
        self.assertEqual(later.wait(20), 0, later.stderr())
        self.assertEqual(later.windows(), [])
        self.listener.wait_for(removes("second-launch_TIME200"), what="the handed-over start's notification to end")
        # It is the running window that took the start on.
        self.assertEqual(self.window_startup_id(window), "second-launch_TIME200")
        self.assertTrue(first.running())


if __name__ == "__main__":
    unittest.main()
