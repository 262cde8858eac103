"""Starts that cannot succeed end with status 101 and their message, and show no window."""

import os
import unittest

from harness import Program, ProgramTestCase


class StartupFailures(ProgramTestCase):
    def test_without_a_display_the_program_stops_with_101(self):
        # GTK's own init would exit with 1; the program's fatal stops are 101.
        run = self.program(display=None)
        self.assertEqual(run.wait(30), 101)
        self.assertIn("cannot open display", run.stderr())
        self.assertEqual(run.stderr().count("\n"), 1, run.stderr())

    def test_configuration_without_main_window_stops_with_101(self):
        run = Program(os.environ["QIRO_E2E_NO_MAIN_WINDOW_PROGRAM"], self.home, display=self.display,
                      bus=self.bus)
        self.addCleanup(run.stop)
        run.start()
        self.assertEqual(run.wait(30), 101)
        self.assertEqual(run.stderr(), "в app.json нет окна main\n")


if __name__ == "__main__":
    unittest.main()
