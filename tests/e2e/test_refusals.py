"""What the window refuses a page it also says, in the user's language: a download no click
started, an address that goes nowhere and addresses over the hand-out limit each give a short
note over the page, once per kind and page however often the page tries, gone after a few
seconds or at once when clicked; standard error says what it said before.

The notes as they show and go come from the reporting program (tests/e2e/programs/
window_report.cpp); Ctrl+M's own note, which comes after everything the page did before the
key, is the sentinel that shows no other note came."""

import os
import unittest

from harness import Gate, ProgramTestCase, wait_until
from harness.default_handler import RecordingHandler
from harness.locales import locale_env
from harness.ocr import read_text_in_file
from harness.site import start_site
from harness.window_report import note_box, start_reporting_program

DOWNLOAD = {"en": "Download blocked: it was not started by you", "ru": "Загрузка отклонена: её начали не вы"}
ADDRESS = {"en": "This address cannot be opened", "ru": "Этот адрес нельзя открыть"}
HAND_OUT = {"en": "Some links were not opened: too many at once", "ru": "Часть ссылок не открыта: слишком много сразу"}
SOUND_OFF = {"en": "Sound off", "ru": "Звук выключен"}
LANGUAGES = {"en": "eng", "ru": "rus"}

SCORES = (200, "text/csv", b"game,score\nchess,1\n", {"Content-Disposition": 'attachment; filename="scores.csv"'})
NO_CONTENT = (204, "text/plain", b"")
DOWNLOADS = 3  # frames that each start a download by themselves
BURST = 12  # new windows elsewhere at once, without a click: 5 open, the rest are dropped
DATA, FTP = "data:text/html,<title>data</title>", "ftp://example.com/"

# Two dark blocks to click, below the band at the top where the note shows; the page reports
# every click it gets, with where it was.
LINK = "style='position:fixed;top:200px;left:{left}px;width:300px;height:200px;display:block;background:#333'"
PAGE = f"""<!DOCTYPE html><title>refusals</title>
<style>body {{ background: #eee; margin: 0 }} iframe {{ margin-top: 450px }}</style>
<a {LINK.format(left=40)} href="{DATA}">data</a>
<a {LINK.format(left=400)} href='{FTP}'>ftp</a>
{"".join(f"<iframe src='/scores?frame={n}'></iframe>" for n in range(DOWNLOADS))}
<iframe src='about:blank'></iframe><iframe srcdoc='<p>a frame of its own text'></iframe>
<script>
addEventListener("click", (e) => fetch(`/click?${{e.clientX}},${{e.clientY}}`));
fetch("/burst").then(() => {{
  for (let i = 0; i < {BURST}; ++i) window.open("https://example.com/burst/" + i);
}});
</script>"""


def words(text):
    return " ".join(text.split())


def refused_download(site, n):
    return f"загрузка отклонена: её начал не пользователь: {site.url.rstrip('/')}/scores?frame={n}"


DROPPED_LINE = (f"не открыто адресов: {BURST - 5} — без действия пользователя страница может открыть не больше 5 "
                "за 10 с")


class Refusals(ProgramTestCase):
    def start(self, pages, lang):
        """The program in a home of its own for `lang`: Ctrl+M's choice is kept there."""
        home = os.path.join(self.home, lang)
        os.makedirs(home)
        self.handler = RecordingHandler(home)
        self.site = start_site(self, pages)
        run = start_reporting_program(self, home=home, extra_env=locale_env("ru_RU.UTF-8") if lang == "ru" else None)
        return run, run.wait_for_window()

    def notes(self, run):
        """Every note shown, in order, without their going."""
        return [note for note in run.reported("note") if note != "gone"]

    def wait_for_note(self, run, text, count=1):
        wait_until(lambda: self.notes(run).count(text) >= count, 30, 0.05, f"the note {text!r}")

    def look_at_note(self, run, window, name):
        """The note on screen: a screenshot of it, kept, and where it is on the screen."""
        box = wait_until(lambda: note_box(self, run, window), 20, 0.05, "the note on screen")
        path = self.screenshot(name)
        g = run.geometry(window)
        return path, (g.x + box[0], g.y + box[1], g.x + box[2], g.y + box[3])

    def assert_reads(self, path, box, text, lang):
        # Within the note's padding, clear of its rounded corners, where the page shows.
        left, top, right, bottom = box[0] + 12, box[1] + 6, box[2] - 12, box[3] - 6
        read = read_text_in_file(path, left, top, right - left + 1, bottom - top + 1, LANGUAGES[lang])
        self.assertEqual(words(read), text, path)

    def click(self, x, y):
        self.display.run("xdotool", "mousemove", str(x), str(y), "click", "1")

    def rest_on_note(self, window_geometry):
        """The pointer where the notes show: one that a click takes away stays while the pointer
        is on it, so a busy machine cannot make it go before the test has looked."""
        g = window_geometry
        self.display.run("xdotool", "mousemove", str(g.x + g.width // 2), str(g.y + 40))

    def click_then_rest_on_note(self, g, x, y):
        self.display.run("xdotool", "mousemove", str(x), str(y), "click", "1", "mousemove", str(g.x + g.width // 2),
                         str(g.y + 40))

    def click_away(self, run, box):
        gone = run.reported("note").count("gone")
        self.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        wait_until(lambda: run.reported("note").count("gone") > gone, 20, 0.05, "the clicked note to go")

    def clicks_seen(self):
        return [r.path.split("?", 1)[1] for r in self.site.requests() if r.path.startswith("/click?")]

    def sound_off(self, run, window, lang):
        """Ctrl+M, and its note: whatever the page did before the key has been told by then."""
        self.display.activate(window)
        self.display.run("xdotool", "key", "ctrl+m")
        self.wait_for_note(run, SOUND_OFF[lang])

    def test_each_refusal_says_so_once_in_the_users_language(self):
        for lang in ("en", "ru"):
            with self.subTest(lang):
                burst = Gate()
                run, window = self.start({"/": PAGE, "/scores": SCORES, "/click": NO_CONTENT, "/burst": burst}, lang)
                try:
                    g = run.geometry(window)
                    self.rest_on_note(g)
                    wait_until(lambda: self.grab_client(g).pixel(100, 300) == (0x33, 0x33, 0x33), 30, 0.05,
                               "the page on screen")

                    # The frames' downloads: each one refused with its line, one note for them all.
                    refused = [refused_download(self.site, n) for n in range(DOWNLOADS)]
                    wait_until(lambda: sorted(run.said()) == refused, 30, 0.05, "a line for each refused download")
                    self.wait_for_note(run, DOWNLOAD[lang])
                    # Each note is clicked away, without the page getting the click, before the
                    # next one comes: on screen then, a note is the one it says it is.
                    shot, box = self.look_at_note(run, window, f"download-{lang}")
                    self.click_away(run, box)
                    self.assert_reads(shot, box, DOWNLOAD[lang], lang)

                    # A link to data:, then one to ftp: one note.
                    self.click_then_rest_on_note(g, g.x + 190, g.y + 300)
                    self.wait_for_note(run, ADDRESS[lang])
                    shot, box = self.look_at_note(run, window, f"address-{lang}")
                    self.click_away(run, box)
                    self.assert_reads(shot, box, ADDRESS[lang], lang)
                    self.click(g.x + 550, g.y + 300)
                    run.wait_for_report("navigation", lambda value: value == f"link {FTP}")
                    # The page's own click, below the links: the note's never reached it.
                    self.click(g.x + 900, g.y + 700)
                    wait_until(lambda: "900,700" in self.clicks_seen(), 20, 0.05, "the page to get a click")
                    self.assertEqual(self.clicks_seen(), ["190,300", "550,300", "900,700"])

                    # A burst of new windows elsewhere: five open, the rest dropped, one note.
                    burst.open()
                    self.rest_on_note(g)
                    self.wait_for_note(run, HAND_OUT[lang])
                    shot, box = self.look_at_note(run, window, f"hand-out-{lang}")
                    self.assert_reads(shot, box, HAND_OUT[lang], lang)
                    wait_until(lambda: DROPPED_LINE in run.said(), 30, 0.1, "the line about the dropped addresses")
                    self.assertEqual(len(self.handler.opened()), 5, self.handler.opened())

                    self.sound_off(run, window, lang)
                    self.assertEqual(self.notes(run), [DOWNLOAD[lang], ADDRESS[lang], HAND_OUT[lang], SOUND_OFF[lang]])
                    self.assertEqual(run.said(), run.said()[:DOWNLOADS] + [DROPPED_LINE])
                    self.assertEqual(sorted(run.said()[:DOWNLOADS]), refused)
                    self.assertEqual(run.title(window), "refusals")
                finally:
                    run.stop()
                    self.site.stop()

    def test_a_new_page_tells_again_and_a_flood_tells_once(self):
        # The first page only makes frames of the engine's empty documents; the second asks for
        # data: addresses in new windows many times over, then goes to ftp:; the third once.
        leave_first, leave_second = Gate(), Gate()
        flood = "".join(f"window.open('{DATA}{i}');" for i in range(50)) + f"location.href = '{FTP}flood';"
        pages = {
            "/": "<!DOCTYPE html><title>first</title><iframe src='about:blank'></iframe>"
                 "<iframe srcdoc='<p>text'></iframe><script>fetch('/leave-first').then(() => "
                 "{ location.href = '/second'; });</script>",
            "/second": f"<!DOCTYPE html><title>second</title><script>{flood}"
                       "fetch('/leave-second').then(() => { location.href = '/third'; });</script>",
            "/third": f"<!DOCTYPE html><title>third</title><script>location.href = '{FTP}';</script>",
            "/leave-first": leave_first, "/leave-second": leave_second,
        }
        run, window = self.start(pages, "en")
        for address in ("about:blank", "about:srcdoc"):
            run.wait_for_report("navigation", lambda value, address=address: value.endswith(" " + address))
        leave_first.open()
        run.wait_for_report("navigation", lambda value: value.endswith(f" {FTP}flood"), timeout=30)
        leave_second.open()
        run.wait_for_report("navigation", lambda value: value.endswith(f" {FTP}"), timeout=30)
        wait_until(lambda: run.title(window) == "third", 30, 0.05, "the third page")

        self.sound_off(run, window, "en")
        self.assertEqual(self.notes(run), [ADDRESS["en"], ADDRESS["en"], SOUND_OFF["en"]])
        self.assertEqual(run.said(), [])
        self.assertEqual(self.handler.opened(), [])


if __name__ == "__main__":
    unittest.main()
