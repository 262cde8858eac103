"""The site's cookies and storage outlive the program: a restart keeps the user logged in."""

import json
import os
import unittest
from urllib.parse import unquote

from harness import ProgramTestCase, wait_until
from harness.site import start_site

REMEMBERING_PAGE = """<!DOCTYPE html><title>site</title><script>
const seen = { cookie: document.cookie, stored: localStorage.getItem("board") };
document.cookie = "session=abc123; max-age=86400; path=/";
localStorage.setItem("board", "chess");
fetch("/seen?" + encodeURIComponent(JSON.stringify(seen))).then(() => { document.title = "reported"; });
</script>"""


class WebData(ProgramTestCase):
    def run_once(self, site):
        before = len(site.requests())
        run = self.program()
        window = run.wait_for_window()
        wait_until(lambda: run.title(window) == "reported", 30, 0.05, "the site page's report")
        report = next(r for r in site.requests()[before:] if r.path.startswith("/seen?"))
        self.display.run("wmctrl", "-i", "-c", str(window))
        self.assertEqual(run.wait(20), 0)
        return json.loads(unquote(report.path.partition("?")[2]))

    def test_cookies_and_local_storage_survive_a_restart(self):
        site = start_site(self, {"/": REMEMBERING_PAGE, "/seen": (204, "text/plain", b"")})
        self.assertEqual(self.run_once(site), {"cookie": "", "stored": None})
        self.assertEqual(self.run_once(site), {"cookie": "session=abc123", "stored": "chess"})
        data = os.path.join(self.home, ".local", "share", "com.qiro.desktop")
        self.assertTrue(os.path.isfile(os.path.join(data, "cookies.sqlite")), os.listdir(data))


if __name__ == "__main__":
    unittest.main()
