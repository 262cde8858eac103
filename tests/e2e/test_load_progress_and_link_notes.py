"""What the window draws over the page: a thin line in the site's accent colour along the top
edge while a site page takes longer than half a second to load, and, while the pointer is on a
link that leaves the window, a small dark note in the bottom left corner saying where it goes.

The pages say when they have loaded, had a click or had the pointer on a link; the reporting
program says when WebKit began and ended each load and when the link note showed and went."""

import json
import socket
import threading
import time

from harness import Gate, ProgramTestCase, grab, wait_until
from harness.locales import locale_env
from harness.ocr import read_text
from harness.site import is_accent, start_site, wait_for_offline
from harness.waits import TimedOut
from harness.window_report import start_reporting_program

DARK_PAGE = (0x20, 0x20, 0x20)  # as dark as the site's own pages; the accent stands out on it
LIGHT_PAGE = (0xE8, 0xE8, 0xE8)  # the dark note stands out on it
LINE_ROWS = 8  # the rows looked at for the line: it is thinner than that


def page(title, colour, body="", next_path=None):
    """A site page of one colour that reports its load and its clicks; with `next_path`, it
    goes there once the test opens the gate /go."""
    background = "#%02x%02x%02x" % colour
    go = f"fetch('/go').then(() => {{ location.href = {json.dumps(next_path)}; }});" if next_path else ""
    return f"""<!DOCTYPE html><title>{title}</title>
<style>html, body {{ margin: 0; height: 100%; background: {background} }}
a {{ position: fixed; left: 300px; width: 360px; height: 70px; display: block; background: #9db4e8 }}</style>
{body}
<script>
const report = (what, value) => fetch("/report/" + what + "?" + encodeURIComponent(JSON.stringify(value)));
addEventListener("load", () => report("loaded", {json.dumps(title)}));
addEventListener("mousedown", (e) => report("click", {{ x: e.clientX, y: e.clientY }}));
for (const link of document.links) link.addEventListener("mouseover", () => report("hover", link.id));
{go}
</script>"""


class HeldAnswer:
    """An answer given no sooner than `seconds` after it was asked for, and not before the test
    lets it go (`release`): a load that is slow however busy the machine is."""

    def __init__(self, body, content_type, seconds=3.0):
        self.body, self.content_type, self.seconds = body, content_type, seconds
        self.asked = threading.Event()
        self._released = threading.Event()

    def release(self):
        self._released.set()

    def __call__(self, handler):
        asked = time.monotonic()
        self.asked.set()
        self._released.wait(60)
        time.sleep(max(0.0, asked + self.seconds - time.monotonic()))  # the site's own slowness
        handler.send_response(200)
        handler.send_header("Content-Type", self.content_type)
        handler.send_header("Content-Length", str(len(self.body)))
        handler.end_headers()
        handler.wfile.write(self.body)


# A picture of one pixel.
PIXEL_GIF = bytes.fromhex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b")


class HangingPage:
    """A page that never answers: its connection stays open until the site goes down."""

    def __init__(self):
        self.asked = threading.Event()
        self._ended = threading.Event()

    def end(self):
        self._ended.set()

    def __call__(self, handler):
        self.asked.set()
        self._ended.wait(60)
        try:
            handler.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def line_of(image):
    """(right end, rows) of the accent line along the top of an image of the page's top rows,
    or None: accent pixels from the left edge on, in the top rows only."""
    rows = [y for y in range(image.height) if is_accent(image.pixel(0, y))]
    if not rows:
        return None
    right = 0
    while right + 1 < image.width and is_accent(image.pixel(right + 1, rows[0])):
        right += 1
    return right, rows


class LoadProgress(ProgramTestCase):
    def start(self, pages, lang=None):
        self.site = start_site(self, {"/go": Gate(), "/report/loaded": (204, "text/plain", b""),
                                      "/report/click": (204, "text/plain", b""),
                                      "/report/hover": (204, "text/plain", b""), **pages})
        run = start_reporting_program(self, extra_env=locale_env("ru_RU.UTF-8") if lang == "ru" else None)
        window = run.wait_for_window()
        return run, window

    def wait_for_page(self, run, window, title, colour):
        wait_until(lambda: title in self.site.reports("loaded"), 30, 0.05, f"the page {title!r} to load")
        g = run.geometry(window)
        wait_until(lambda: self.grab_client_rows(g, LINE_ROWS, 1).pixel(g.width // 2, 0) == colour, 30, 0.05,
                   f"the page {title!r} on screen")
        return g

    def top(self, g):
        return self.grab_client_rows(g, 0, LINE_ROWS)

    def load_finished(self, run, path):
        return any(value == "finished " + self.site.url.rstrip("/") + path for value in run.reported("load"))

    def test_a_slow_site_page_shows_the_line_until_it_has_loaded_and_the_line_takes_no_click(self):
        # Its document comes at once, its picture (and so its load event) 3 s later.
        picture = HeldAnswer(PIXEL_GIF, "image/gif")
        slow = page("slow", DARK_PAGE, "<img src='/picture.gif' style='position: fixed; right: 0; bottom: 0'>")
        run, window = self.start({"/": page("home", DARK_PAGE, next_path="/slow"), "/slow": slow,
                                  "/picture.gif": picture})
        g = self.wait_for_page(run, window, "home", DARK_PAGE)
        self.assertIsNone(line_of(self.top(g)), "a line over a page that has loaded")
        self.display.activate(window)

        self.site.pages["/go"].open()
        picture.asked.wait(20)
        line = wait_until(lambda: line_of(self.top(g)), 20, 0.02, "the progress line")
        self.screenshot("loading")
        right, rows = line
        self.assertEqual(rows[0], 0, "the line is along the top edge")
        self.assertLessEqual(len(rows), 4, f"a thin line: {rows}")
        self.assertLess(right, g.width - 1, "WebKit's estimate of a load that is not done is not all of it")
        # Beneath it, the page as it was: the line lies over it and did not move it.
        self.assertEqual(self.grab_client_rows(g, rows[-1] + 1, 1).pixel(right // 2, 0), DARK_PAGE)

        # A click on the line is the page's.
        self.display.run("xdotool", "mousemove", str(g.x + right // 2), str(g.y + rows[0]), "click", "1")
        click = wait_until(lambda: self.site.reports("click"), 20, 0.05, "the page to have the click")[0]
        self.assertEqual(click, {"x": right // 2, "y": rows[0]})
        self.assertNotIn("slow", self.site.reports("loaded"), "the load ended before the click was checked")

        picture.release()
        wait_until(lambda: "slow" in self.site.reports("loaded"), 20, 0.05, "the slow page to load")
        wait_until(lambda: self.load_finished(run, "/slow"), 20, 0.05, "WebKit to end the load")
        wait_until(lambda: line_of(self.top(g)) is None, 10, 0.02, "the line to go once the page has loaded")
        self.screenshot("loaded")

    def test_a_fast_site_page_never_shows_the_line(self):
        run, window = self.start({"/": page("home", DARK_PAGE, next_path="/fast"),
                                  "/fast": page("fast", DARK_PAGE)})
        g = self.wait_for_page(run, window, "home", DARK_PAGE)
        self.site.pages["/go"].open()
        seen = []

        def loaded():
            seen.append(line_of(self.top(g)))
            return "fast" in self.site.reports("loaded") and self.load_finished(run, "/fast")

        wait_until(loaded, 30, 0, "the fast page to load")
        self.screenshot("loaded")
        self.assertGreater(len(seen), 1, "no picture was taken during the load")
        self.assertEqual([line for line in seen if line], [], "the line showed during a fast load")

    def test_the_offline_splash_page_that_takes_a_slow_loads_place_shows_no_line(self):
        hanging = HangingPage()
        self.addCleanup(hanging.end)
        run, window = self.start({"/": page("home", DARK_PAGE, next_path="/hang"), "/hang": hanging})
        g = self.wait_for_page(run, window, "home", DARK_PAGE)
        self.site.pages["/go"].open()
        hanging.asked.wait(20)
        wait_until(lambda: line_of(self.top(g)), 20, 0.02, "the progress line")

        # The site goes down mid-load: the splash page says so in the page's place.
        self.site.stop()
        retry = wait_for_offline(self, run, window)
        self.screenshot("offline")
        self.assertIsNone(line_of(self.top(g)), "the line stayed over the splash page")
        # Nor does it come back while the splash page tries again, up to the next count of its
        # countdown.
        lines = []
        hint = self.grab_client_rows(g, retry[1] - 40, 30)._rgb

        def counted_on():
            lines.append(line_of(self.top(g)))
            return self.grab_client_rows(g, retry[1] - 40, 30)._rgb != hint

        wait_until(counted_on, 10, 0.02, "the splash page's countdown to move on")
        self.assertEqual([line for line in lines if line], [], "a line over the splash page")


class LinkNotes(ProgramTestCase):
    LINKS = {
        "web": "https://example.org/rules",
        "mail": "mailto:player@example.org?subject=Hi",
        "tel": "tel:+7%20495%20123-45-67",
        "site": "/lobby",
    }
    WORDS = {
        "en": {"web": "Opens in your browser: example.org", "mail": "Opens in your mail program: player@example.org",
               "tel": "Opens in your calling program: +7 495 123-45-67"},
        "ru": {"web": "Откроется в браузере: example.org",
               "mail": "Откроется в почтовой программе: player@example.org",
               "tel": "Откроется в программе для звонков: +7 495 123-45-67"},
    }

    def links_page(self):
        body = "".join(f"<a id={name} href='{href}' style='top: {100 + 100 * i}px'>{name}</a>"
                       for i, (name, href) in enumerate(self.LINKS.items()))
        return page("links", LIGHT_PAGE, body)

    def point_at(self, g, name):
        """Moves the pointer onto link `name` and waits until the page has it there."""
        i = list(self.LINKS).index(name)
        hovers = self.site.reports("hover").count(name)
        self.display.run("xdotool", "mousemove", str(g.x + 480), str(g.y + 135 + 100 * i))
        wait_until(lambda: self.site.reports("hover").count(name) > hovers, 20, 0.05, f"the pointer on {name}")

    def note_box(self, g):
        """The dark box in the bottom left corner of the page, in client coordinates, or None."""
        height = 80
        image = grab(self.display.name, g.x, g.y + g.height - height, g.width // 2, height)
        dark = lambda rgb: max(rgb) < 90  # noqa: E731
        # Found from inside it: the window's frame below the page is dark too.
        start = next(((x, y) for y in range(height - 4, 0, -1) for x in (10, 20) if dark(image.pixel(x, y))), None)
        box = image.region_box(start, dark) if start else None
        if not box:
            return None
        left, top, right, bottom = box
        return left, g.height - height + top, right, g.height - height + bottom

    def read_note(self, g, box, words, languages):
        left, top, right, bottom = box
        last = [""]

        def read():
            text = read_text(self.display.name, g.x + left, g.y + top, right - left + 1, bottom - top + 1, languages)
            last[0] = " ".join(text.split())
            return words in last[0]

        try:
            wait_until(read, 10, 0.2, f"the note to read {words!r}")
        except TimedOut:
            pass  # the assertion names what was read
        return last[0]

    def check_notes(self, lang):
        self.site = start_site(self, {"/": self.links_page(), "/report/loaded": (204, "text/plain", b""),
                                      "/report/hover": (204, "text/plain", b""),
                                      "/report/click": (204, "text/plain", b"")})
        run = start_reporting_program(self, extra_env=locale_env("ru_RU.UTF-8") if lang == "ru" else None)
        window = run.wait_for_window()
        wait_until(lambda: "links" in self.site.reports("loaded"), 30, 0.05, "the page to load")
        g = run.geometry(window)
        wait_until(lambda: self.grab_client_rows(g, 20, 1).pixel(20, 0) == LIGHT_PAGE, 30, 0.05, "the page on screen")

        # A site link has no note: the outside link's note that comes after it is the first.
        self.point_at(g, "site")
        for name in ("web", "mail", "tel"):
            words = self.WORDS[lang][name]
            self.point_at(g, name)
            run.wait_for_report("link note", lambda value: value == words)
            box = wait_until(lambda: self.note_box(g), 10, 0.05, "the note on screen")
            self.screenshot(f"{lang}-{name}")
            self.assertLessEqual(box[0], 12, f"the note is at the left edge: {box}")
            self.assertGreaterEqual(box[3], g.height - 12, f"the note is at the bottom edge: {box}")
            self.assertLess(box[2], g.width // 2, f"a small note: {box}")
            # Russian words hold Latin ones; English alone is read as English.
            self.assertIn(words, self.read_note(g, box, words, "rus+eng" if lang == "ru" else "eng"))
        self.assertEqual(run.reported("link note"), [self.WORDS[lang][name] for name in ("web", "mail", "tel")])

        # Off the link, the note goes.
        self.display.run("xdotool", "mousemove", str(g.x + 100), str(g.y + 40))
        run.wait_for_report("link note", lambda value: value == "gone")
        wait_until(lambda: self.note_box(g) is None, 10, 0.05, "the note to go from the screen")
        self.screenshot(f"{lang}-gone")

    def test_an_outside_link_under_the_pointer_has_a_note_of_where_it_goes(self):
        self.check_notes("en")

    def test_the_note_is_in_russian_on_a_russian_system(self):
        self.check_notes("ru")
