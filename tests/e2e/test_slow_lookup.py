"""A name server that never answers: every attempt of the splash page still ends within its
bound, in the offline state, and the next attempt follows the countdown.

The program for a site with a host name runs in a mount namespace of its own, where its
resolver configuration names the silent server on this module's loopback and gives it 30 s
and two tries per query: a lookup left to the resolver would take a minute.
"""

import os
import tempfile
import time
import unittest

from harness import Program, ProgramTestCase, wait_until
from harness.case import required_env
from harness.silent_name_server import SilentNameServer
from harness.site import wait_for_offline

SITE_HOST = "gemlot.test"  # the site of the named-site program
RESOLVER = "nameserver 127.0.0.1\noptions timeout:30 attempts:2\n"
# Only the hosts file and DNS: no name service of the machine's own (mDNS, systemd-resolved)
# answers instead of the silent server.
NAME_SERVICES = "hosts: files dns\n"
# Mounts the two files over the system's in the new namespace only, then becomes the program.
WITH_RESOLVER = 'mount --bind "$1" /etc/resolv.conf && mount --bind "$2" /etc/nsswitch.conf && shift 2 && exec "$@"'


def write_file(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="ascii") as f:
        f.write(text)
    return path


class SlowLookup(ProgramTestCase):
    def setUp(self):
        if not os.environ.get("QIRO_E2E_IN_NAMESPACE"):
            raise unittest.SkipTest("needs the module's own network namespace: the silent name server takes "
                                    "port 53 of its loopback")
        super().setUp()
        self.named_site_program = required_env("QIRO_E2E_NAMED_SITE_PROGRAM")
        self.name_server = SilentNameServer().start()
        self.addCleanup(self.name_server.stop)

    def start_behind_silent_resolver(self):
        files = tempfile.mkdtemp(prefix="qiro-resolver-", dir=self.home)
        resolver = write_file(files, "resolv.conf", RESOLVER)
        services = write_file(files, "nsswitch.conf", NAME_SERVICES)
        run = Program("unshare", self.home, display=self.display, bus=self.bus,
                      args=["--mount", "--", "sh", "-c", WITH_RESOLVER, "sh", resolver, services,
                            self.named_site_program])
        self.addCleanup(run.stop)
        return run.start()

    def test_lookup_that_never_answers_ends_the_attempt_offline_and_the_next_follows(self):
        run = self.start_behind_silent_resolver()
        window = run.wait_for_window()
        first = wait_until(lambda: self.name_server.queries(SITE_HOST), 30, 0.02,
                           f"a query for {SITE_HOST} at the silent name server")[0][0]
        # The wait's bound is far below the resolver's minute and far above the probe's 3 s.
        wait_for_offline(self, run, window, 25)
        offline_after = time.monotonic() - first
        self.screenshot("offline")
        # The countdown's end starts a new attempt, with a lookup of its own.
        wait_until(lambda: [q for q in self.name_server.queries(SITE_HOST) if q[0] > first + 1], 30, 0.05,
                   "the next attempt's query")
        print(f"\nfirst query to the offline state: {offline_after:.2f} s", flush=True)
        self.assertTrue(run.running(), run.stderr())
        self.assertEqual(run.said(), [])


if __name__ == "__main__":
    unittest.main()
