"""The splash page's check goes the way the web view goes: through the proxy that http_proxy
names, straight where no_proxy excepts the site. The harness's proxy alone reaches the site
name of the named-site program, which resolves nowhere."""

import socket

from harness import Program, ProgramTestCase, wait_until
from harness.case import required_env
from harness.proxy import Proxy
from harness.site import site_address, start_site, wait_for_offline

SITE_NAME = "gemlot.test:47811"  # the site of the named-site program
LOBBY = "<!DOCTYPE html><title>lobby</title><script>document.title = 'history=' + history.length;</script>"


def closed_port():
    """A loopback port nothing listens on."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class ThroughProxy(ProgramTestCase):
    def start_proxy(self, **kwargs):
        proxy = Proxy(**kwargs).start()
        self.addCleanup(proxy.stop)
        return proxy

    def named_site_program(self, env):
        run = Program(required_env("QIRO_E2E_NAMED_SITE_PROGRAM"), self.home, display=self.display, bus=self.bus,
                      extra_env=env)
        self.addCleanup(run.stop)
        return run.start()

    def wait_for_site_page(self, run, window):
        wait_until(lambda: run.title(window) == "history=1", 30, 0.05, "the site's page in the window")

    def test_site_only_the_proxy_reaches_is_shown_through_it(self):
        site = start_site(self, {"/": LOBBY})
        proxy = self.start_proxy(routes={SITE_NAME: site_address()})
        run = self.named_site_program({"http_proxy": proxy.url})
        window = run.wait_for_window()
        self.wait_for_site_page(run, window)
        probe = proxy.wait_for("HEAD", f"http://{SITE_NAME}/")[0]
        load = proxy.wait_for("GET", f"http://{SITE_NAME}/")[0]
        self.assertLess(probe.time, load.time, "the site was loaded before the check through the proxy")
        self.assertEqual([r.method for r in site.requests("/")], ["HEAD", "GET"])
        self.assertEqual(site.probes(), [], "a connection straight to the site")
        self.assertEqual(run.said(), [])

    def test_proxy_that_is_down_leaves_the_splash_offline_though_the_site_answers_straight(self):
        site = start_site(self, {"/": LOBBY})
        run = self.program(extra_env={"http_proxy": f"http://127.0.0.1:{closed_port()}"})
        window = run.wait_for_window()
        wait_for_offline(self, run, window)
        # The offline state comes after the check's answer: a connection it made straight to the
        # site would be seen by now.
        self.assertEqual(site.connections(), [], "the check went straight to the site, which the web view cannot")
        self.assertEqual(run.said(), [])

    def test_site_that_no_proxy_excepts_is_checked_and_shown_straight(self):
        site = start_site(self, {"/": LOBBY})
        proxy = self.start_proxy(routes={})
        host, _ = site_address()
        run = self.program(extra_env={"http_proxy": proxy.url, "no_proxy": host})
        window = run.wait_for_window()
        self.wait_for_site_page(run, window)
        site.wait_for_probes(1)
        self.assertEqual(proxy.asked(), [])
        self.assertEqual(run.said(), [])


if __name__ == "__main__":
    import unittest
    unittest.main()
