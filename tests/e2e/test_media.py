"""The media policy as pages meet it: media streams and WebRTC are there, the site gets the
microphone, nobody gets the camera or the screen, and packaged pages get nothing."""

import json
import os
import unittest
from urllib.parse import unquote

from harness import Program, ProgramTestCase, wait_until
from harness.site import site_address, start_site
from harness.test_pages import packaged_page_answers


def site_root():
    host, port = site_address()
    return f"http://{host}:{port}/"

# Each request in turn, so that the answers do not depend on one another.
CAPTURE_PAGE = """<!DOCTYPE html><title>site</title><script>
async function capture(ask) {
  try {
    const stream = await ask();
    stream.getTracks().forEach((track) => track.stop());
    return "granted";
  } catch (error) {
    return error.name;
  }
}
window.addEventListener("load", async () => {
  const media = navigator.mediaDevices;
  const results = {
    mediaDevices: typeof media,
    microphone: await capture(() => media.getUserMedia({ audio: true })),
    camera: await capture(() => media.getUserMedia({ video: true })),
    both: await capture(() => media.getUserMedia({ audio: true, video: true })),
  };
  fetch("/report?" + encodeURIComponent(JSON.stringify(results)));
});
// Screen capture needs a user's click.
async function shareScreen() {
  const result = await capture(() => navigator.mediaDevices.getDisplayMedia({ video: true }));
  fetch("/screen?" + encodeURIComponent(JSON.stringify(result)));
}
</script>
<button onclick="shareScreen()"
        style="position:fixed;left:0;top:0;width:400px;height:300px;background:#333">share</button>"""


class Media(ProgramTestCase):
    def test_site_gets_the_microphone_and_nothing_else(self):
        site = start_site(self, {"/": CAPTURE_PAGE, "/report": (204, "text/plain", b""),
                                 "/screen": (204, "text/plain", b"")})
        run = Program(os.environ["QIRO_E2E_MOCK_CAPTURE_PROGRAM"], self.home, display=self.display, bus=self.bus)
        self.addCleanup(run.stop)
        run.start()
        report = wait_until(lambda: site.requests() and [r for r in site.requests() if r.path.startswith("/report?")],
                            40, 0.05, "the site page's report")[0]
        results = json.loads(unquote(report.path.partition("?")[2]))
        # Debian's WebKitGTK is built without WebRTC's engine, so only the setting can show it.
        lines = run.stdout().splitlines()
        self.assertEqual(lines[0], "enable-media-stream=1 enable-webrtc=1")
        # The splash page is drawn without GPU compositing; the site gets it back.
        self.assertEqual(lines[1], "loaded qiro://localhost/index.html compositing=never")
        self.assertEqual(lines[2], f"loaded {site_root()} compositing=usual")
        self.assertEqual(results["mediaDevices"], "object", "media streams are off")
        self.assertEqual(results["microphone"], "granted")
        self.assertEqual(results["camera"], "NotAllowedError")
        self.assertEqual(results["both"], "NotAllowedError")

        window = run.wait_for_window()
        g = run.geometry(window)
        self.display.run("xdotool", "mousemove", str(g.x + 100), str(g.y + 100), "click", "1")
        screen = wait_until(lambda: [r for r in site.requests() if r.path.startswith("/screen?")], 20, 0.05,
                            "the screen capture's answer")[0]
        self.assertEqual(json.loads(unquote(screen.path.partition("?")[2])), "NotAllowedError")

    def test_packaged_pages_do_not_get_the_microphone(self):
        self.assertEqual(packaged_page_answers(self)["microphone"], "NotAllowedError")


if __name__ == "__main__":
    unittest.main()
