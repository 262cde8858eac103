"""Turn notifications: the site asks once, the window asks the user in its own bar, the answer
is kept and every later page knows it from its first script on; the site's notifications reach
the desktop in the program's name, replace one another by tag, bring the window forward when
clicked; and no other origin is ever asked about."""

import json
import os
import unittest

from harness import Gate, ProgramTestCase, wait_until
from harness.locales import locale_env
from harness.notification_service import NotificationService
from harness.ocr import find_words
from harness.site import site_address, start_site

# A big button in the top-left corner: a page may ask only from a user's click. Each page says
# what it learns at /report/<what>.
BUTTON = ("<button id=ask style='position:fixed;left:0;top:120px;width:400px;height:300px;background:#333;"
          "color:#333'>ask</button>")
REPORT = "const report = (what, value) => fetch(`/report/${what}?` + encodeURIComponent(JSON.stringify(value)));"

ASKING_PAGE = f"""<!DOCTYPE html><title>table</title><body style="background:#202020">{BUTTON}<script>
{REPORT}
report("permission", Notification.permission);
// The next turn comes when the test opens the gate.
let waiting = false;
async function turns() {{
  if (waiting) return;
  waiting = true;
  await fetch("/turn");
  const turn = new Notification("Your turn", {{ body: "Table 3: you play next", tag: "turn" }});
  turn.onclick = () => report("clicked", true);
  turn.onclose = () => report("closed", true);
}}
document.getElementById("ask").onclick = async () => {{
  const answer = await Notification.requestPermission();
  report("answer", answer);
  if (answer === "granted") turns();
}};
if (Notification.permission === "granted") turns();
</script>"""

# Shown with the permission given before the page loads.
TAGGED_PAGE = f"""<!DOCTYPE html><title>table</title><body style="background:#202020"><script>
{REPORT}
const first = new Notification("Your turn", {{ body: "first", tag: "turn" }});
first.onshow = () => {{
  const second = new Notification("Your turn", {{ body: "second", tag: "turn" }});
  second.onshow = () => {{
    const other = new Notification("Chat", {{ body: "hello" }});
    other.onshow = () => {{ other.close(); report("done", true); }};
  }};
}};
</script>"""


# A site page with a frame of another origin over its button: a sandboxed frame's origin is
# opaque, although it comes from the site (a page of any other origin is handed out of the
# window before it loads). The frame asks from the user's click on it.
FRAMED_PAGE = """<!DOCTYPE html><title>table</title><body style="background:#202020">
<iframe sandbox="allow-scripts" src="/frame"
        style="position:fixed;left:0;top:120px;width:400px;height:300px;border:0"></iframe>"""
FRAME = f"""<!DOCTYPE html><body style="background:#333;height:100vh;margin:0"><script>{REPORT}
report("frame-permission", Notification.permission);
document.body.onclick = async () => report("frame-answer", await Notification.requestPermission());
</script>"""


def site_origin():
    host, port = site_address()
    return f"http://{host}:{port}"


class Notifications(ProgramTestCase):
    def settings_file(self):
        return os.path.join(self.home, ".config", "com.qiro.desktop", ".settings.json")

    def kept(self):
        if not os.path.exists(self.settings_file()):
            return None
        with open(self.settings_file()) as f:
            return json.load(f).get("notifications")

    def wait_for_kept(self, answers):
        """The settings file once it holds `answers`: it is written beside the run, not before
        the page hears the answer."""
        wait_until(lambda: self.kept() == answers, 20, 0.05, f"{answers} kept")

    def keep(self, answers):
        os.makedirs(os.path.dirname(self.settings_file()), exist_ok=True)
        with open(self.settings_file(), "w") as f:
            json.dump({"notifications": answers}, f)

    def start(self, pages, **kwargs):
        self.site = start_site(self, pages)
        run = self.program(**kwargs)
        window = run.wait_for_window()
        return run, window

    def report(self, what, timeout=30):
        return wait_until(lambda: self.site.reports(what), timeout, 0.05, f"the page's {what}")

    def page_shows(self, run, window):
        g = run.geometry(window)
        wait_until(lambda: self.grab_client(g).pixel(100, 200) == (0x33, 0x33, 0x33), 30, 0.05, "the page")
        return g

    def click_page(self, run, window):
        g = self.page_shows(run, window)
        self.display.run("xdotool", "mousemove", str(g.x + 100), str(g.y + 200), "click", "1")

    def question_words(self, run, window):
        """The words of the bar over the top of the page, once it shows: [(text, x, y)]."""
        g = run.geometry(window)
        page = (0x20, 0x20, 0x20)
        wait_until(lambda: self.grab_client(g).pixel(g.width // 2, 10) != page, 20, 0.05, "the question")

        def read():
            words = find_words(self.display.name, g.x, g.y, g.width, 80)
            texts = [w[0] for w in words]
            return words if any("Allow" in t or "Разрешить" in t for t in texts) else None
        return wait_until(read, 60, 0.2, "the question's words")

    def answer(self, run, window, button):
        words = self.question_words(run, window)
        self.screenshot("question")
        x, y = next((x, y) for text, x, y in words if button in text)
        self.display.run("xdotool", "mousemove", str(x), str(y), "click", "1")

    def no_question(self, run, window):
        g = run.geometry(window)
        self.assertEqual(self.grab_client(g).pixel(g.width // 2, 10), (0x20, 0x20, 0x20), "no bar over the page")

    def test_allowed_the_site_notifies_and_a_click_brings_the_window_forward(self):
        service = NotificationService(self, pick="default")
        turn = Gate()
        run, window = self.start({"/": ASKING_PAGE, "/turn": turn})
        self.assertEqual(self.report("permission"), ["default"])
        self.click_page(run, window)
        words = self.question_words(run, window)
        self.assertIn("GemLot wants to show notifications", " ".join(w[0] for w in words))
        self.answer(run, window, "Allow")
        self.assertEqual(self.report("answer"), ["granted"])
        self.wait_for_kept({site_origin(): True})

        # The turn comes while the window is not in front; the click on its notification brings
        # the window back and tells the page.
        self.display.run("xdotool", "windowminimize", str(window))
        wait_until(lambda: self.display.run("xdotool", "getactivewindow", check=False).strip() != str(window), 20,
                   0.05, "the window out of the way")
        turn.open()
        notice = service.wait_for(1)[0]
        self.assertEqual({k: notice[k] for k in ("app", "icon", "summary", "body", "desktop-entry")},
                         {"app": "GemLot", "icon": "com.qiro.desktop", "summary": "Your turn",
                          "body": "Table 3: you play next", "desktop-entry": "com.qiro.desktop"})
        self.assertIn("default", notice["actions"])
        self.assertEqual(self.report("clicked"), [True])
        wait_until(lambda: self.display.run("xdotool", "getactivewindow", check=False).strip() == str(window), 20,
                   0.05, "the window in front again")

        # The answer outlives the run: the next one's pages know it at once, and nobody asks.
        self.display.run("wmctrl", "-i", "-c", str(window))
        self.assertEqual(run.wait(20), 0)
        self.site.stop()
        run, window = self.start({"/": ASKING_PAGE, "/turn": (204, "text/plain", b"")})
        self.assertEqual(self.report("permission"), ["granted"])
        self.click_page(run, window)
        self.assertEqual(self.report("answer"), ["granted"])
        self.no_question(run, window)

    def test_blocked_is_kept_too_and_the_words_are_the_users(self):
        run, window = self.start({"/": ASKING_PAGE, "/turn": Gate()}, extra_env=locale_env("ru_RU.UTF-8"))
        self.click_page(run, window)
        words = " ".join(w[0] for w in self.question_words(run, window))
        self.assertIn("уведомления", words)
        self.answer(run, window, "Запретить")
        self.assertEqual(self.report("answer"), ["denied"])
        self.wait_for_kept({site_origin(): False})
        run.stop()
        self.site.stop()
        run, window = self.start({"/": ASKING_PAGE, "/turn": Gate()})
        self.assertEqual(self.report("permission"), ["denied"])

    def test_a_tag_replaces_and_close_takes_off_the_desktop(self):
        service = NotificationService(self)
        self.keep({site_origin(): True})
        self.start({"/": TAGGED_PAGE})
        self.report("done")
        lines = service.wait_for(4)
        # In the order the service showed them, which need not be the page's.
        sent = {line["body"]: line for line in lines if "body" in line}
        first, second, other = sent["first"], sent["second"], sent["hello"]
        closed = [line for line in lines if "closed" in line]
        self.assertEqual(len(lines), 4, lines)
        self.assertEqual((first["body"], first["replaces"]), ("first", 0))
        self.assertEqual((second["body"], second["replaces"]), ("second", first["id"]))
        self.assertEqual((other["body"], other["replaces"]), ("hello", 0))
        self.assertEqual(closed, [{"closed": other["id"]}], "the first was replaced, not closed")

    def test_without_a_service_a_window_out_of_sight_asks_for_attention_until_focused(self):
        self.keep({site_origin(): True})
        turn = Gate()
        run, window = self.start({"/": ASKING_PAGE, "/turn": turn})
        self.page_shows(run, window)
        self.display.run("xdotool", "windowminimize", str(window))

        def urgent():
            return "urgency hint bit is set" in self.display.run("xprop", "-id", str(window), "WM_HINTS").lower()
        wait_until(lambda: self.display.run("xdotool", "getactivewindow", check=False).strip() != str(window), 20,
                   0.05, "the window out of the way")
        self.assertFalse(urgent())
        turn.open()
        wait_until(urgent, 30, 0.05, "the urgency hint")
        self.display.run("wmctrl", "-i", "-a", str(window))
        self.display.activate(window)
        wait_until(lambda: not urgent(), 20, 0.05, "the urgency hint cleared")

    def test_another_origin_in_a_frame_is_refused_without_a_question(self):
        run, window = self.start({"/": FRAMED_PAGE, "/frame": FRAME})
        self.assertEqual(self.report("frame-permission"), ["default"])
        self.click_page(run, window)
        # The frame's answer is the sentinel: had anything asked, it would be showing by then.
        self.assertEqual(self.report("frame-answer"), ["denied"])
        self.no_question(run, window)
        self.assertIsNone(self.kept())


if __name__ == "__main__":
    unittest.main()
