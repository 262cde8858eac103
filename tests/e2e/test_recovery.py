"""The window recovers by itself when the site goes away under it and when the web process
that draws its page dies: the splash page's offline state while the site cannot be reached,
then the page it was going to, or showing, with no splash page left in the history; a page
that keeps crashing is said to have stopped working, and waits for the player."""

import os
import signal
import socket
import threading
import unittest

from harness import ProgramTestCase, wait_until
from harness.locales import locale_env
from harness.site import site_address, splash_text, start_site, wait_for_offline

# A site page that is one link from edge to edge, and says in its title how many entries the
# window's history has.
PAGE = ("<!DOCTYPE html><title>{name}</title><body style='margin:0'>"
        "<a href='{link}' style='display:block;position:fixed;inset:0'></a>"
        "<script>document.title = '{name} history=' + history.length;</script>")


def page(name, link):
    return PAGE.format(name=name, link=link)


def web_processes(pid):
    """WebKit's web processes among the descendants of `pid` (through a sandbox, if any)."""
    parents, names = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8", errors="replace") as f:
                stat = f.read()
        except OSError:
            continue
        name, rest = stat[stat.index("(") + 1:stat.rindex(")")], stat[stat.rindex(")") + 2:].split()
        parents[int(entry)], names[int(entry)] = int(rest[1]), name

    def descends(p):
        while p in parents and p != pid:
            p = parents[p]
        return p == pid
    return [p for p, name in names.items() if name.startswith("WebKitWebProces") and p != pid and descends(p)]


class HangingUpServer:
    """Takes every connection on host:port and closes it at once: the probe's handshake
    succeeds, every page load fails."""

    def __init__(self, host, port):
        self._socket = socket.create_server((host, port))
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                connection, _ = self._socket.accept()
            except OSError:
                return
            connection.close()

    def stop(self):
        try:
            self._socket.shutdown(socket.SHUT_RDWR)  # wakes the accept, which holds the port
        except OSError:
            pass
        self._socket.close()


class Recovery(ProgramTestCase):
    def wait_for_title(self, run, window, title, timeout=20):
        wait_until(lambda: run.title(window) == title, timeout, 0.05, f"the window title {title!r}")

    def wait_for_offline_page(self, run, window):
        """The retry button's box, once the window shows the splash page with its retry button:
        the offline state, or the one of a page that stopped working."""
        self.wait_for_title(run, window, "GemLot")
        return wait_for_offline(self, run, window, 20)

    def assert_says_the_page_stopped_working(self, run, window, languages, words, blames):
        """The splash page says `words` and nothing of `blames`: the network is not at fault."""
        text = splash_text(self.display.name, run.geometry(window), languages=languages, showing=words)
        for said in words:
            self.assertIn(said, text)
        for blame in blames:
            self.assertNotIn(blame, text, "the page blames the network, or counts down to a try by itself")

    def click(self, run, window, box=None):
        """A click in the middle of the window, or of `box` in its client area."""
        g = run.geometry(window)
        x, y = (g.x + g.width // 2, g.y + g.height // 2) if box is None else \
            (g.x + (box[0] + box[2]) // 2, g.y + (box[1] + box[3]) // 2)
        self.display.run("xdotool", "mousemove", str(x), str(y), "click", "1")

    def kill_web_process(self, run):
        found = wait_until(lambda: web_processes(run.pid), 10, 0.05, "the web process")
        for pid in found:
            os.kill(pid, signal.SIGKILL)

    def test_lost_connection_shows_offline_then_the_page_it_was_going_to(self):
        pages = {"/": page("lobby", "/table"), "/table": page("table", "/")}
        site = start_site(self, pages)
        run = self.program(extra_env=locale_env("ru_RU.UTF-8"))
        window = run.wait_for_window()
        self.wait_for_title(run, window, "lobby history=1")

        site.stop()
        self.click(run, window)  # the link to /table, with nothing to answer it
        self.wait_for_offline_page(run, window)
        expected = ["Нет соединения с сервером", "Повторим через", "Повторить"]
        text = splash_text(self.display.name, run.geometry(window), languages="rus", showing=expected)
        self.screenshot("offline")
        for words in expected:
            self.assertIn(words, text)

        back = start_site(self, pages)
        # The next try is at most one countdown away, and goes where the click was going.
        table = wait_until(lambda: back.requests("/table"), 15, 0.05, "the window to load /table")
        # Two entries, the lobby and the table: the offline page took no place in the history.
        self.wait_for_title(run, window, "table history=2")
        self.assertEqual(back.requests("/"), [])
        self.assertLess(back.wait_for_probes(1)[0].time, table[0].time, "loaded without a probe first")

    def test_page_that_fails_after_the_probe_answered_leaves_no_splash_page_behind(self):
        hanging_up = HangingUpServer(*site_address())
        self.addCleanup(hanging_up.stop)
        run = self.program()
        window = run.wait_for_window()
        # The splash page's own move to the site fails: the offline page takes its place.
        self.wait_for_offline_page(run, window)
        hanging_up.stop()
        site = start_site(self, {"/": page("lobby", "/")})
        wait_until(lambda: site.requests("/"), 15, 0.05, "the window to load the site")
        self.wait_for_title(run, window, "lobby history=1")

    def test_dead_web_process_brings_the_page_back_and_the_third_in_a_minute_waits_offline(self):
        site = start_site(self, {"/": page("lobby", "/away"),
                                 "/away": (302, "text/plain", b"", {"Location": "file:///etc/passwd"})})
        run = self.program()
        window = run.wait_for_window()
        self.wait_for_title(run, window, "lobby history=1")

        ends = [
            lambda: self.click(run, window),  # to /away: the web engine ends the process over that redirect
            lambda: self.kill_web_process(run),
        ]
        for entries, end in zip((2, 3), ends):
            loads = len(site.requests("/"))
            end()
            wait_until(lambda: len(site.requests("/")) > loads, 20, 0.05, "the page to load again")
            # The page comes back after the dead one, not after a splash page.
            self.wait_for_title(run, window, f"lobby history={entries}")

        # The third and the fourth within the minute: the page says that it stopped working,
        # waits, and tries only when asked to, with the retry button or a reload.
        asked = [("the retry button", lambda box: self.click(run, window, box)),
                 ("F5", lambda box: self.display.run("xdotool", "key", "F5"))]
        for number, (what, ask) in enumerate(asked):
            loads, probes = len(site.requests("/")), len(site.probes())
            self.kill_web_process(run)
            box = self.wait_for_offline_page(run, window)
            self.assert_says_the_page_stopped_working(run, window, "eng", ["The page stopped working", "Retry"],
                                                      ["No connection", "internet", "Retrying in"])
            self.screenshot(f"stopped-working-{number}")
            self.assertEqual((len(site.requests("/")), len(site.probes())), (loads, probes))

            ask(box)
            wait_until(lambda: len(site.requests("/")) > loads, 15, 0.05, f"the page after {what}")
            # Only the count: the page may come on a connection kept open, while the probe's new
            # one waits for the server to accept it.
            site.wait_for_probes(probes + 1)
            self.wait_for_title(run, window, f"lobby history={4 + number}")

    def test_third_crash_in_a_minute_says_so_in_russian(self):
        site = start_site(self, {"/": page("lobby", "/")})
        run = self.program(extra_env=locale_env("ru_RU.UTF-8"))
        window = run.wait_for_window()
        self.wait_for_title(run, window, "lobby history=1")
        for entries in (2, 3):
            loads = len(site.requests("/"))
            self.kill_web_process(run)
            wait_until(lambda: len(site.requests("/")) > loads, 20, 0.05, "the page to load again")
            self.wait_for_title(run, window, f"lobby history={entries}")
        self.kill_web_process(run)
        self.wait_for_offline_page(run, window)
        self.assert_says_the_page_stopped_working(run, window, "rus", ["Страница перестала работать", "Повторить"],
                                                  ["Нет соединения", "Проверьте интернет", "Повторим через"])
        self.screenshot("stopped-working-ru")


if __name__ == "__main__":
    unittest.main()
