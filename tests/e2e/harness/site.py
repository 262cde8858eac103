"""The site address the test build was compiled with, and pixels of the splash page."""

from urllib.parse import urlsplit

from .case import required_env
from .ocr import read_text
from .site_server import SiteServer
from .waits import TimedOut, wait_until

ACCENT = (0x5F, 0x4C, 0xFE)


def site_address():
    """(host, port) of QIRO_SITE_URL as the test build has it."""
    parts = urlsplit(required_env("QIRO_E2E_SITE_URL"))
    return parts.hostname, parts.port or {"http": 80, "https": 443}[parts.scheme]


def start_site(test, pages):
    """A site server on the compiled-in address, stopped at the end of `test`."""
    host, port = site_address()
    server = SiteServer(host, port, pages).start()
    test.addCleanup(server.stop)
    return server


def is_accent(rgb):
    return all(abs(a - b) <= 12 for a, b in zip(rgb, ACCENT))


def retry_button_box(image):
    """The retry button's box in a splash page image, or None while it is hidden: the accent
    region crossing the centre column below the middle of the window."""
    x = image.width // 2
    for y in range(image.height // 2, image.height - 40):
        if is_accent(image.pixel(x, y)):
            return image.region_box((x, y), is_accent)
    return None


def logo_box(image):
    """The box of the splash page's logo mark in an image of the page, or None before it is
    drawn: the accent-coloured region that reaches furthest left (right of it come the accented
    letters and, offline, the button)."""
    box = image.bounding_box(is_accent)
    if not box:
        return None
    left = box[0]
    y = next(y for y in range(box[1], box[3] + 1) if is_accent(image.pixel(left, y)))
    return image.region_box((left, y), is_accent)


def wait_for_offline(test, run, window, timeout=30):
    """The retry button's box, once the splash page of `run` shows the offline state."""
    geometry = run.geometry(window)
    return wait_until(lambda: retry_button_box(test.grab_client(geometry)), timeout, 0.05,
                      "the offline state's retry button")


class Countdown:
    """The offline state's countdown as the screen shows it, to tell things apart by the page's
    own clock rather than ours: the hint line above the retry button changes once a second
    (5, 4, ... 1 s) and goes when the page tries again. `look` takes one picture of that line;
    `steps` is how many times it changed between pictures, counting only what two pictures in
    a row showed, so a frame caught half painted is no step. Pictures taken too seldom miss
    steps; they never add one."""

    def __init__(self, test, geometry, retry_box):
        top = retry_box[1]
        self._grab = lambda: test.grab_client_rows(geometry, top - 40, 30)
        self._last = self._stable = None
        self._steps = 0

    def look(self):
        picture = self._grab()._rgb
        if picture == self._last and picture != self._stable:
            if self._stable is not None:
                self._steps += 1
            self._stable = picture
        self._last = picture

    def steps(self):
        return self._steps


def splash_text(display_name, geometry, languages="rus+eng", showing=(), timeout=10):
    """What tesseract reads of the splash page's middle column (status, hint and button) in a
    window of `geometry`, as one line; with `showing`, once all those words are read (or after
    `timeout` s, as far as it got). The retry button on screen does not mean its text is: once,
    with the whole suite running, tesseract read nothing there just after the button was seen,
    and the screenshot a moment later showed every line."""
    g = geometry
    last = []

    def read():
        text = read_text(display_name, g.x + g.width // 2 - 330, g.y + g.height // 2 - 20, 660, 150, languages)
        last[:] = [" ".join(text.split())]
        return all(words in last[0] for words in showing)

    try:
        wait_until(read, timeout if showing else 0, 0.2, f"the splash page to show {list(showing)}")
    except TimedOut:
        pass  # the caller's assertions name what is missing from what was read
    return last[0]
