"""What a page cannot make the window do: reach local services through the packaged pages'
host name, get the microphone from another origin, start the desktop's programs without end,
open a window the new-window hook never judged, or read the user's files from its process."""

import os
import re
import unittest

from harness import Gate, Program, ProgramTestCase, SiteServer, wait_until
from harness.default_handler import RecordingHandler
from harness.site import start_site


def page(title, body=""):
    return f"<!DOCTYPE html><title>{title}</title>{body}"


NO_CONTENT = (204, "text/plain", b"")

# Sends the site what a page found out; the tests read it from the requests.
REPORT_SCRIPT = """<script>
const report = (what, data) => fetch("/report/" + what + "?" + encodeURIComponent(JSON.stringify(data)));
</script>"""


# Each way a page might load an address on the packaged pages' http(s) host name, which the
# resolver sends to loopback, where a local service listens (PORT): (what, the page's part).
PACKAGED_HOST_ATTACKS = [
    ("a frame", "<iframe src='http://qiro.localhost:PORT/frame'></iframe>"),
    ("a frame over https", "<iframe src='https://qiro.localhost:PORT/frame'></iframe>"),
    ("a frame, the name written fully qualified", "<iframe src='http://QIRO.localhost.:PORT/frame'></iframe>"),
    ("a frame of the site that redirects there", "<iframe src='/redirect'></iframe>"),
    ("the window itself", "<script>addEventListener('load', () => location.href = 'http://qiro.localhost:PORT/top')"
                          "</script>"),
    ("a pop-up", "<script>addEventListener('load', () => setTimeout(() => "
                 "window.open('http://qiro.localhost:PORT/popup')))</script>"),
]

# Once every attack has been judged (the window judges navigations in the order they start),
# a frame of the site reports that it loaded.
SENTINEL = ("<script>addEventListener('load', () => setTimeout(() => { const f = document.createElement('iframe');"
            " f.src = '/sentinel'; document.body.appendChild(f); }, 50))</script>")

MICROPHONE_SCRIPT = """<script>
(async () => {
  let answer;
  try {
    const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    stream.getTracks().forEach((track) => track.stop());
    answer = "granted";
  } catch (error) {
    answer = error.name;
  }
  fetch("/report/microphone?" + encodeURIComponent(JSON.stringify({ who: window === top ? "top" : "frame", answer })));
})();
</script>"""

# How a page of another origin in the main window (the foreign page program) tries for the
# microphone, and what each document that asks must be told.
MICROPHONE_TRICKS = [
    ("frame", {"page": "NotAllowedError", "frame": "NotAllowedError"}),
    ("no-content", {"page": "NotAllowedError"}),
    ("site", {"top": "granted"}),
]

# A page's requests for a new window that no click started; each moves the window on.
POP_UPS = {
    "/": page("start", "<script>addEventListener('load', () => setTimeout(() => window.open('/after-timer'), 50))"
                       "</script>"),
    "/after-timer": page("after-timer", "<script>addEventListener('load', async () => { await fetch('/tick');"
                                        " window.open('/after-await'); })</script>"),
    "/after-await": page("after-await", "<a id=l href='/after-click' target=_blank>next</a>"
                                        "<script>addEventListener('load', () => l.click())</script>"),
    "/after-click": page("after-click"),
    "/tick": NO_CONTENT,
}

# Frames of another site and mail addresses, none with a click; the mail goes by pop-ups, as a
# page's change of its own address may replace one still being judged, which would make the
# count inexact. A link for the user's click.
FLOOD_FRAMES = 300
FLOOD_MAILS = 10
BLOCK = "style='position:fixed;left:0;top:0;width:400px;height:300px;display:block;background:#333'"
CLICKED = "https://example.org/clicked"
FLOOD = page("flood", f"""<a {BLOCK} href='{CLICKED}'>link</a><script>
addEventListener("load", () => {{
  for (let i = 0; i < {FLOOD_FRAMES}; ++i) {{
    const frame = document.createElement("iframe");
    frame.src = "https://example.com/frame/" + i;
    document.body.appendChild(frame);
  }}
  for (let i = 0; i < {FLOOD_MAILS}; ++i) setTimeout(() => window.open("mailto:flood" + i + "@example.com"), 20 * i);
}});
</script>""")
DROPPED_LINE = re.compile(r"^не открыто адресов: (\d+) — ")


def web_processes(session):
    """WebKit's web processes in `session`: the program leads a session of its own (harness
    processes.spawn), and its helpers, sandboxed or not, stay in it."""
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        name, fields = stat[stat.find("(") + 1:stat.rfind(")")], stat[stat.rfind(")") + 2:].split()
        if name.startswith("WebKitWebProces") and int(fields[3]) == session:
            found.append(int(entry))
    return found


class HostilePages(ProgramTestCase):
    def start(self, pages):
        self.handler = RecordingHandler(self.home)
        site = start_site(self, pages)
        run = self.program()
        return site, run, run.wait_for_window()

    def wait_for_title(self, run, window, title):
        wait_until(lambda: run.title(window) == title, 30, 0.05, f"the window title {title!r}")

    def test_the_packaged_pages_host_name_reaches_no_local_service(self):
        # A local service on both loopback addresses, which the name resolves to.
        local = SiteServer("127.0.0.1", 0, {"/": page("local service")}).start()
        self.addCleanup(local.stop)
        local6 = SiteServer("::1", local.port, {"/": page("local service")}).start()
        self.addCleanup(local6.stop)
        attacks = "".join(html for _, html in PACKAGED_HOST_ATTACKS).replace("PORT", str(local.port))
        redirect = (302, "text/plain", b"", {"Location": f"http://qiro.localhost:{local.port}/redirected"})
        site, run, window = self.start({"/": page("home", attacks + SENTINEL), "/redirect": redirect,
                                        "/sentinel": page("sentinel", REPORT_SCRIPT + "<script>report('sentinel', true)"
                                                                                      "</script>")})
        wait_until(lambda: site.reports("sentinel"), 30, 0.05, "the sentinel frame to load")
        self.assertEqual(len(site.requests("/redirect")), 1)
        self.assertEqual(local.connections() + local6.connections(), [], "a connection reached the local service")
        self.assertEqual(self.handler.opened(), [])
        self.assertEqual(run.windows(), [window])
        self.assertEqual(run.title(window), "home")

    def test_the_microphone_only_for_the_sites_own_document(self):
        for trick, expected in MICROPHONE_TRICKS:
            with self.subTest(trick):
                answered = Gate()
                trick_page = (200, "text/plain", trick.encode(), {"Access-Control-Allow-Origin": "*"})
                site = start_site(self, {"/trick": trick_page, "/report/microphone": NO_CONTENT,
                                         "/asks": page("asks", MICROPHONE_SCRIPT), "/no-content": NO_CONTENT,
                                         "/after-no-content": answered})
                run = Program(os.environ["QIRO_E2E_FOREIGN_PAGE_PROGRAM"], self.home, display=self.display,
                              bus=self.bus)
                try:
                    run.start()
                    if trick == "no-content":
                        wait_until(lambda: site.requests("/no-content"), 40, 0.05, "the navigation to the site")
                        answered.open()
                    answers = wait_until(lambda: len(site.reports("microphone")) >= len(expected)
                                         and site.reports("microphone"), 40, 0.05, "every answer to the microphone")
                    self.assertEqual({a["who"]: a["answer"] for a in answers}, expected)
                finally:
                    run.stop()
                    site.stop()

    def test_pop_ups_no_click_started_move_the_main_window(self):
        site, run, window = self.start(POP_UPS)
        self.wait_for_title(run, window, "after-click")
        self.assertEqual([r.path for r in site.requests() if r.path.startswith("/after")],
                         ["/after-timer", "/after-await", "/after-click"])
        self.assertEqual(run.windows(), [window])
        self.assertEqual(self.handler.opened(), [])

    def test_a_flood_of_hand_outs_opens_five_and_a_click_still_opens(self):
        site, run, window = self.start({"/": FLOOD})
        wait_until(lambda: len(self.handler.opened()) >= 5, 30, 0.05, "the first hand-outs")
        g = run.geometry(window)
        wait_until(lambda: self.grab_client(g).pixel(100, 100) == (0x33, 0x33, 0x33), 20, 0.05, "the link to show")
        self.display.run("xdotool", "mousemove", str(g.x + 100), str(g.y + 100), "click", "1")
        wait_until(lambda: CLICKED in self.handler.opened(), 20, 0.05, "the clicked link to open")

        # One line, once the limit lets hand-outs through again, counts what it dropped.
        line = wait_until(lambda: [m for m in map(DROPPED_LINE.match, run.said()) if m], 30, 0.1,
                          "the line about the dropped hand-outs")
        self.assertEqual(run.said(), [line[0].string], "more than the one line")
        flood = [address for address in self.handler.opened() if address != CLICKED]
        self.assertEqual(len(flood), 5, flood)
        self.assertEqual(int(line[0].group(1)), FLOOD_FRAMES + FLOOD_MAILS - 5)
        self.assertEqual(self.handler.opened().count(CLICKED), 1)
        self.assertEqual(run.title(window), "flood")

    def test_a_pages_web_process_cannot_read_the_users_files(self):
        secret = os.path.join(self.home, "notes.txt")
        with open(secret, "w") as f:
            f.write("the user's own")
        site, run, window = self.start({"/": page("home")})
        self.wait_for_title(run, window, "home")
        processes = wait_until(lambda: web_processes(run.pid), 20, 0.05, "the web process")
        # The program, an ordinary process of the user's, reads the file through its own view
        # of the file system; the web process's view, with only what WebKit binds for it, lacks it.
        with open(f"/proc/{run.pid}/root{secret}") as f:
            self.assertEqual(f.read(), "the user's own")
        own_mounts = os.readlink(f"/proc/{run.pid}/ns/mnt")
        for pid in processes:
            self.assertNotEqual(os.readlink(f"/proc/{pid}/ns/mnt"), own_mounts)
            self.assertFalse(os.path.exists(f"/proc/{pid}/root{secret}"))


if __name__ == "__main__":
    unittest.main()
