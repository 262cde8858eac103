"""Who may call commands through the bridge: the packaged pages may, the site may not, and
nothing the site's pages do makes their calls count as the packaged pages' calls."""

import os
import unittest

from harness import ProgramTestCase, wait_until
from harness.default_handler import RecordingHandler
from harness.test_pages import packaged_page_answers
from harness.site import start_site

ATTACKS = r"""<!DOCTYPE html>
<title>site</title>
<iframe id="frame" src="/frame"></iframe>
<iframe id="packaged" src="qiro://localhost/index.html"></iframe>
<script>
const report = (what, data) =>
  fetch("/report/" + what + "?" + encodeURIComponent(JSON.stringify(data)), { keepalive: true });
async function attempt(call) {
  try { return { ok: true, value: await call() }; } catch (reason) { return { ok: false, reason: String(reason) }; }
}
const invoke = window.__QIRO__.invoke;
const assign = location.assign.bind(location);

async function run() {
  const r = {};
  r.check_site = await attempt(() => invoke("check_site"));
  r.app_version = await attempt(() => invoke("plugin:app|version"));
  r.unknown = await attempt(() => invoke("nope"));

  // The page's own world claims to be the packaged page.
  Object.defineProperty(Location.prototype, "href", { get: () => "qiro://localhost/index.html" });
  Object.defineProperty(Document.prototype, "URL", { get: () => "qiro://localhost/index.html" });
  r.forged_location = await attempt(() => invoke("check_site"));

  // The bridge's own events, written by hand with a packaged address in them.
  r.forged_event = await new Promise((resolve) => {
    document.addEventListener("__qiro_answer", (event) => {
      const answer = JSON.parse(event.detail);
      if (answer.id === "forged") resolve(answer);
    });
    document.dispatchEvent(new CustomEvent("__qiro_call", { detail: JSON.stringify({
      id: "forged", cmd: "check_site", args: {}, url: "qiro://localhost/index.html", ancestors: [] }) }));
  });

  try { window.__QIRO__ = { invoke: () => Promise.resolve("fake") }; } catch (e) {}
  r.bridge_kept = window.__QIRO__.invoke === invoke;

  r.frame = await attempt(() => document.getElementById("frame").contentWindow.__QIRO__.invoke("check_site"));
  await report("results", r);

  // A navigation to the packaged page, and calls until it commits.
  assign("qiro://localhost/index.html");
  for (let i = 0; i < 25; ++i) {
    report("race", await attempt(() => invoke("check_site")));
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  await report("race_done", {});
  location.href = "https://example.com/after-the-calls";
}
window.addEventListener("load", run);
</script>
"""

# The page's last request: the program opens it on the pool of blocking work a probe would run on.
LAST_ADDRESS = "https://example.com/after-the-calls"
REPORT = (204, "text/plain", b"")
NOT_ALLOWED = "Command {} not allowed by ACL"


class SitePages(ProgramTestCase):
    def test_site_pages_can_call_nothing_however_they_try(self):
        site = start_site(self, {"/": ATTACKS, "/frame": "<p>a frame of the site</p>", "/report/results": REPORT, "/report/race": REPORT,
                                 "/report/race_done": REPORT})
        handler = RecordingHandler(self.home)
        run = self.program()
        run.wait_for_window()
        wait_until(lambda: site.reports("results"), 30, 0.05, "the site page's results")
        loaded = site.requests("/")[0].time
        results = site.reports("results")[0]

        refused = {"ok": False, "reason": NOT_ALLOWED.format("check_site")}
        self.assertEqual(results["check_site"], refused)
        self.assertEqual(results["app_version"], {"ok": False, "reason": NOT_ALLOWED.format("plugin:app|version")})
        # A remote caller learns nothing, not even which commands exist.
        self.assertEqual(results["unknown"], {"ok": False, "reason": NOT_ALLOWED.format("nope")})
        self.assertEqual(results["forged_location"], refused)
        self.assertEqual(results["forged_event"]["ok"], False)
        self.assertEqual(results["forged_event"]["message"], NOT_ALLOWED.format("check_site"))
        self.assertTrue(results["bridge_kept"])
        self.assertEqual(results["frame"], refused)

        wait_until(lambda: site.reports("race_done") or not run.running(), 30, 0.05, "the race to end")
        # What the calls could still bring (their reports, a probe that a refused call started,
        # which connects and closes at once) was on its way before the page's last address was
        # opened.
        wait_until(lambda: LAST_ADDRESS in handler.opened(), 15, 0.05, "the page's last address to be opened")
        race = site.reports("race")
        self.assertGreater(len(race), 0)
        self.assertEqual([r for r in race if r != refused], [])
        probes_after_load = [c for c in site.probes() if c.time > loaded]
        self.assertEqual(probes_after_load, [], "a probe ran for a call from the site")


class PackagedPages(ProgramTestCase):
    def test_packaged_page_calls_own_and_read_only_core_commands_only(self):
        site = start_site(self, {"/pixel.png": (200, "image/png", b""), "/script.js": (200, "text/javascript", b""),
                                 "/style.css": (200, "text/css", b"")})
        results = packaged_page_answers(self)

        # The packaged pages' policy: images from data: addresses, nothing from the site.
        self.assertEqual(results["policy"], {"data_image": True, "site_image": False, "site_script": False,
                                             "site_style": False})
        self.assertEqual([r.path for r in site.requests()], [])

        self.assertEqual(results["window_title"], {"ok": True, "value": "probe"})
        self.assertEqual(results["window_inner_size"], {"ok": True, "value": {"width": 1280, "height": 800}})
        self.assertEqual(results["app_name"], {"ok": True, "value": "GemLot"})
        self.assertEqual(results["app_version"], {"ok": True, "value": "0.1.0"})
        for name, command in [("set_title", "plugin:window|set_title"), ("opener", "plugin:opener|open_url"),
                              ("window_state", "plugin:window-state|save_window_state")]:
            self.assertEqual(results[name], {"ok": False, "reason": NOT_ALLOWED.format(command)}, name)
        self.assertEqual(results["listener"], {"ok": False, "reason": "Command plugin:app|register_listener not found"})
        self.assertEqual(results["unknown_plain"], {"ok": False, "reason": "Command nope not found"})
        self.assertEqual(results["wrong_case"], {"ok": False, "reason": "Command Site_url not found"})
        self.assertEqual(results["site_url"], {"ok": True, "value": os.environ["QIRO_E2E_SITE_URL"].rstrip("/") + "/"})
        self.assertEqual(results["check_site_with_args"], {"ok": True, "value": True})  # the site is up
        self.assertEqual(results["far_point"], {"ok": True, "value": None})  # no monitor is that far out


if __name__ == "__main__":
    unittest.main()
