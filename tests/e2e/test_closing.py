"""Closing the window goes through its page: a page whose beforeunload asks to stay has the
question put to the user in a dialog of the window, who may stay or leave; a page that never
answers does not keep the window open; the end of the session asks nobody.

WebKit puts a page's question only when the user has done something in the page, so the tests
click in it first and wait until the page has the click."""

import json
import os
import re
import signal
import time
import unittest

from harness import ProgramTestCase, wait_until
from harness.downloads import make_downloads_folder
from harness.locales import locale_env
from harness.ocr import read_text
from harness.site import start_site

ASKS_TO_STAY = "addEventListener('beforeunload', (e) => { e.preventDefault(); e.returnValue = ''; });"
NEVER_ANSWERS = "addEventListener('beforeunload', () => { for (;;) {} });"


def game_page(handler=""):
    """A game page with `handler`; "t" numbers its title (a sentinel that goes through the page
    and back)."""
    return f"""<!DOCTYPE html><title>game</title><style>body {{ background: #eee }}</style>
<script>
{handler}
let shown = 0;
addEventListener('mousedown', () => fetch('/clicked'));
addEventListener('keydown', (e) => {{
  if (e.key === 't') document.title = 'game ' + ++shown;
  if (e.key === 'a') alert('your move');
  if (e.key === 'c') confirm('resign?');
}});
</script>
<a href="/scores" download style="position:fixed;left:600px;top:0;width:300px;height:300px;display:block;background:#ccc"></a>"""


class Closing(ProgramTestCase):
    def setUp(self):
        super().setUp()
        self.downloads = make_downloads_folder(self.home)

    def start(self, handler, size=(1100, 700), **kwargs):
        self.site = start_site(self, {"/": game_page(handler), "/scores": (
            200, "text/csv", b"game,score\n", {"Content-Disposition": 'attachment; filename="scores.csv"'})})
        run = self.program(**kwargs)
        window = run.wait_for_window()
        wait_until(lambda: run.title(window) == "game", 30, 0.05, "the game page")
        self.resize(run, window, *size)
        self.display.activate(window)
        return run, window

    def resize(self, run, window, width, height):
        self.display.run("xdotool", "windowsize", str(window), str(width), str(height))
        wait_until(lambda: (run.geometry(window).width, run.geometry(window).height) == (width, height), 10, 0.05,
                   f"the size {width} x {height}")

    def key(self, *keys):
        self.display.run("xdotool", "key", *keys)

    def click_in_page(self, run, window):
        """A click in the page, once the page has it: from then on it may ask."""
        clicks = len(self.site.requests("/clicked"))
        g = run.geometry(window)
        self.display.run("xdotool", "mousemove", str(g.x + 200), str(g.y + 200), "click", "1")
        wait_until(lambda: len(self.site.requests("/clicked")) > clicks, 20, 0.05, "the page to have the click")

    def close(self, way, window):
        if way == "ctrl+q":
            self.key("ctrl+q")
        else:  # what the window manager's close sends: WM_DELETE_WINDOW
            self.display.run("wmctrl", "-i", "-c", str(window))

    def question(self, run, window):
        """The dialog that asks, once it is there, with the focus."""
        dialog = wait_until(lambda: [w for w in run.windows() if w != window], 20, 0.05, "the question")[0]
        wait_until(lambda: self.display.run("xdotool", "getactivewindow", check=False).strip() == str(dialog), 10,
                   0.05, "the question to have the focus")
        return dialog

    def assert_window_dialog(self, run, window, dialog):
        self.assertEqual(run.title(dialog), "GemLot")
        transient = self.display.run("xprop", "-id", str(dialog), "WM_TRANSIENT_FOR")
        self.assertEqual(int(re.search(r"0x[0-9a-f]+", transient).group(0), 16), window, transient)
        wait_until(lambda: self.grab_client(run.geometry(dialog)).mean_luminance() < 100, 10, 0.05,
                   "the question drawn dark")

    def assert_page_still_there(self, run, window, count):
        """The page still answers, in the window, and the program runs."""
        self.key("t")
        wait_until(lambda: run.title(window) == f"game {count}", 20, 0.05, f"the title 'game {count}'")
        self.assertTrue(run.running())
        self.assertEqual(run.windows(), [window])

    def saved_state(self):
        with open(os.path.join(self.home, ".config", "com.qiro.desktop", ".window-state.json")) as f:
            return json.load(f)["main"]

    def test_a_page_that_asks_has_the_user_asked_who_may_stay_then_leave(self):
        for way in ("ctrl+q", "window manager"):
            with self.subTest(way):
                run, window = self.start(ASKS_TO_STAY)
                self.click_in_page(run, window)
                self.close(way, window)
                dialog = self.question(run, window)
                self.assert_window_dialog(run, window, dialog)
                if way == "ctrl+q":
                    self.screenshot("question")
                self.key("Escape")  # stay
                wait_until(lambda: run.windows() == [window], 10, 0.05, "the question to close")
                self.assert_page_still_there(run, window, 1)

                # Staying changed nothing: the window is still followed, and asks again.
                self.resize(run, window, 1200, 760)
                self.close(way, window)
                self.question(run, window)
                self.key("Return")  # leave
                self.assertEqual(run.wait(20), 0)
                self.assertEqual((self.saved_state()["width"], self.saved_state()["height"]), (1200, 760))
                self.assertEqual(run.said(), [])
                self.site.stop()

    def test_a_user_who_takes_longer_than_the_pages_bound_is_not_hurried(self):
        run, window = self.start(ASKS_TO_STAY)
        self.click_in_page(run, window)
        self.key("ctrl+q")
        self.question(run, window)
        # The window waits 5 s for a page's answer, counted from before the question came; the
        # question has to outlast that, however long it stays open.
        asked = time.monotonic()
        while time.monotonic() < asked + 6:
            self.assertTrue(run.running(), "the program ended under the question")
            self.assertEqual(len(run.windows()), 2, "the question or the window went away")
            time.sleep(0.1)
        self.key("Return")
        self.assertEqual(run.wait(20), 0)

    def test_a_page_that_never_answers_does_not_keep_the_window_open(self):
        run, window = self.start(NEVER_ANSWERS, size=(1200, 760))
        self.click_in_page(run, window)  # so that it would ask, could it answer
        pressed = time.monotonic()
        self.key("ctrl+q")
        self.assertEqual(run.wait(10), 0)
        self.assertLess(time.monotonic() - pressed, 6.0)
        self.assertEqual((self.saved_state()["width"], self.saved_state()["height"]), (1200, 760))

    def test_the_end_of_the_session_asks_nobody(self):
        cases = [("SIGTERM", signal.SIGTERM, None), ("SIGINT", signal.SIGINT, None),
                 ("SIGHUP", signal.SIGHUP, None), ("SIGTERM while the question is open", signal.SIGTERM, "ctrl+q"),
                 ("SIGTERM while the page's alert is open", signal.SIGTERM, "a"),
                 ("SIGTERM while the page's confirm is open", signal.SIGTERM, "c"),
                 ("SIGTERM while the print dialog is open", signal.SIGTERM, "ctrl+p"),
                 ("SIGTERM while the save dialog is open", signal.SIGTERM, "download")]
        for name, sig, dialog_key in cases:
            with self.subTest(name):
                run, window = self.start(ASKS_TO_STAY, size=(1200, 760))
                try:
                    self.click_in_page(run, window)
                    if dialog_key == "download":
                        g = run.geometry(window)
                        self.display.run("xdotool", "mousemove", str(g.x + 700), str(g.y + 100), "click", "1")
                    elif dialog_key:
                        self.key(dialog_key)
                    if dialog_key:
                        self.question(run, window)
                    os.kill(run.pid, sig)
                    # Had it asked, nobody would answer, and it would not end.
                    self.assertEqual(run.wait(20), 0)
                    self.assertEqual(os.listdir(self.downloads), [], "nothing downloaded, nothing left")
                    self.assertEqual((self.saved_state()["width"], self.saved_state()["height"]), (1200, 760))
                    self.assertEqual(run.said(), [])
                finally:  # the next case starts afresh whatever became of this one
                    run.stop()
                    self.site.stop()

    def test_the_question_is_in_russian_on_a_russian_system(self):
        run, window = self.start(ASKS_TO_STAY, extra_env=locale_env("ru_RU.UTF-8"))
        self.click_in_page(run, window)
        self.key("ctrl+q")
        dialog = self.question(run, window)
        self.assertEqual(run.title(dialog), "GemLot")
        g = run.geometry(dialog)

        def russian_words():
            text = " ".join(read_text(self.display.name, g.x, g.y, g.width, g.height).split())
            return "Выйти из игры?" in text and "Остаться" in text and text
        found = wait_until(russian_words, 30, 0.2, "the question's Russian words")
        self.assertNotIn("Leave", found)
        self.screenshot("question-ru")
        self.key("Escape")
        self.assert_page_still_there(run, window, 1)


if __name__ == "__main__":
    unittest.main()
