"""The splash page's road to the site: straight there when it answers, the offline state with
its countdown and retry button when it does not, in Russian or English."""

import unittest

from harness import ProgramTestCase, wait_until
from harness.locales import locale_env
from harness.site import Countdown, splash_text, start_site, wait_for_offline

LOBBY = "<!DOCTYPE html><title>lobby</title><script>document.title = 'history=' + history.length;</script>"


def linked(head, to):
    """A page that is one link from edge to edge, which tells the site once the link is there."""
    return (f"<!DOCTYPE html>{head}<body style='margin:0'><a href='{to}' style='display:block;position:fixed;inset:0'>"
            f"</a><script>fetch('/ready' + location.pathname)</script>")


class Splash(ProgramTestCase):
    def wait_for_title(self, run, window, title, timeout=20):
        wait_until(lambda: run.title(window) == title, timeout, 0.05, f"the window title {title!r}")

    def click_middle(self, run, window):
        g = run.geometry(window)
        self.display.run("xdotool", "mousemove", str(g.x + g.width // 2), str(g.y + g.height // 2), "click", "1")

    def test_reachable_site_takes_the_splash_pages_place(self):
        site = start_site(self, {"/": LOBBY})
        run = self.program()
        window = run.wait_for_window()
        # The site page counts one history entry: the splash page was replaced, not left behind.
        self.wait_for_title(run, window, "history=1")
        loads = site.requests("/")
        self.assertEqual(len(loads), 1)
        self.assertLess(site.wait_for_probes(1)[0].time, loads[0].time, "the site was loaded without being probed first")

    def test_window_title_is_the_documents_and_the_programs_name_for_a_page_without_one(self):
        # Each untitled page comes after a titled one: the splash page's title is "GemLot" too.
        chain = [("/", "<title>lobby</title>", "lobby"),
                 ("/emptied", "<title>emptied</title><script>document.title = ''</script>", "GemLot"),
                 ("/middle", "<title>middle</title>", "middle"),
                 ("/untitled", "", "GemLot"),
                 ("/back", "<title>back</title>", "back")]
        pages = {path: linked(head, chain[(i + 1) % len(chain)][0]) for i, (path, head, _) in enumerate(chain)}
        site = start_site(self, pages)
        run = self.program()
        window = run.wait_for_window()
        self.assertEqual(run.title(window), "GemLot")
        for i, (path, _, title) in enumerate(chain):
            if i:
                self.click_middle(run, window)
            wait_until(lambda path=path: site.requests("/ready" + path), 20, 0.05, f"the page {path}")
            self.wait_for_title(run, window, title)

    def test_unreachable_site_shows_offline_and_moves_on_once_the_server_is_up(self):
        run = self.program()
        window = run.wait_for_window()
        box = wait_for_offline(self, run, window)
        self.screenshot("offline")
        site = start_site(self, {"/": LOBBY})
        countdown = Countdown(self, run.geometry(window), box)
        wait_until(lambda: site.requests("/") or countdown.look(), 20, 0.02, "the window to load the site")
        # The next attempt is at most one countdown away: the numbers left and the hint's going
        # as it tries, five steps at most. Missing it would start the countdown over.
        self.assertLessEqual(countdown.steps(), 5)
        site.wait_for_probes(1)
        self.wait_for_title(run, window, "history=1")

    def test_retry_button_tries_at_once(self):
        run = self.program()
        window = run.wait_for_window()
        geometry = run.geometry(window)
        box = wait_for_offline(self, run, window)
        site = start_site(self, {"/": LOBBY})
        countdown = Countdown(self, geometry, box)
        countdown.look()
        x, y = geometry.x + (box[0] + box[2]) // 2, geometry.y + (box[1] + box[3]) // 2
        self.display.run("xdotool", "mousemove", str(x), str(y), "click", "1")
        wait_until(lambda: site.requests("/") or countdown.look(), 20, 0.02, "the window to load the site")
        # Without the click the next attempt would have come once the countdown had run down from
        # 5 s (five steps, the hint's going included); with it, the hint goes at once, after one
        # more number at most were one under way.
        self.assertLessEqual(countdown.steps(), 2)

    def test_offline_texts_follow_the_language(self):
        # Each read in its own language only: read with both, "in" once came out as "т".
        cases = [
            ("ru_RU.UTF-8", "rus", ["Нет соединения с сервером", "Повторим через", "Повторить"]),
            ("en_US.UTF-8", "eng", ["No connection to the server", "Retrying in", "Retry"]),
        ]
        for locale, languages, expected in cases:
            with self.subTest(locale=locale):
                # A bus of its own: the run before it may not have left the old one yet.
                run = self.program(bus=self.session_bus(), extra_env=locale_env(locale))
                window = run.wait_for_window()
                wait_for_offline(self, run, window)
                text = splash_text(self.display.name, run.geometry(window), languages, showing=expected)
                for words in expected:
                    self.assertIn(words, text)
                run.stop()


if __name__ == "__main__":
    unittest.main()
