"""Where links go: the site's own pages stay in the window, other web pages, mail and
telephone addresses go to the desktop's default handler, everything else goes nowhere, and no
second window ever opens."""

import os
import unittest

from harness import Gate, ProgramTestCase, wait_until
from harness.default_handler import RecordingHandler
from harness.site import site_address, start_site


def page(title, body=""):
    return f"<!DOCTYPE html><title>{title}</title>{body}"


def on_load(script):
    return f"<script>window.addEventListener('load', () => setTimeout(() => {{ {script} }}, 100));</script>"


# Popups need a user's gesture, so these are clicked for real: a big block in the top-left
# corner of the page, where the test clicks.
BLOCK = "style='position:fixed;left:0;top:0;width:400px;height:300px;display:block;background:#333'"


def clickable_link(href, target=""):
    return f"<a {BLOCK} href='{href}' {target}>link</a>"


def clickable_script(script):
    return f"<button {BLOCK} onclick=\"{script}\">button</button>"


# A page's last word, for showing that nothing more happened: once the test opens the gate, the
# page asks for one more address elsewhere. Whatever the program was still going to do with the
# page's earlier requests, it has done by the time that address comes out at the other end.
LAST_ADDRESS = "https://example.com/last"
LAST_WORD = f"<script>fetch('/gate').then(() => {{ location.href = '{LAST_ADDRESS}'; }});</script>"


class Navigation(ProgramTestCase):
    def start(self, pages, handler=True):
        self.handler = RecordingHandler(self.home) if handler else None
        self.gate = Gate()
        self.site = start_site(self, dict(pages, **{"/gate": self.gate}))
        run = self.program(extra_env={} if handler else self.system_data_without_applications())
        window = run.wait_for_window()
        return run, window

    def system_data_without_applications(self):
        """The system's data folders minus their applications, so that a browser installed on the
        machine does not stand in for the missing handler (GTK and GLib still find their files)."""
        folder = os.path.join(self.home, "system-data")
        os.makedirs(folder)
        for name in os.listdir("/usr/share"):
            if name != "applications":
                os.symlink(os.path.join("/usr/share", name), os.path.join(folder, name))
        return {"XDG_DATA_DIRS": folder}

    def wait_for_title(self, run, window, title):
        wait_until(lambda: run.title(window) == title, 20, 0.05, f"the window title {title!r}")

    def wait_for_opened(self, count=1):
        return wait_until(lambda: len(self.handler.opened()) >= count and self.handler.opened(), 15, 0.05,
                          "the default handler to be started")

    def last_word(self):
        """Everything the handler was asked to open, once it has been asked for the page's last address."""
        self.gate.open()
        return wait_until(lambda: LAST_ADDRESS in self.handler.opened() and self.handler.opened(), 15, 0.05,
                          "the page's last address to be opened")

    def click(self, run, window, modifier=None):
        g = run.geometry(window)
        wait_until(lambda: self.grab_client(g).pixel(100, 100) == (0x33, 0x33, 0x33), 20, 0.05, "the page to show")
        self.display.run("xdotool", "mousemove", str(g.x + 100), str(g.y + 100))
        if modifier:
            self.display.run("xdotool", "keydown", modifier, "click", "1", "keyup", modifier)
        else:
            self.display.run("xdotool", "click", "1")

    def assert_main_window_moves(self, home_page, modifier=None):
        run, window = self.start({"/": page("home", home_page), "/other": page("other", LAST_WORD)})
        self.click(run, window, modifier)
        self.wait_for_title(run, window, "other")
        self.assertEqual(self.last_word(), [LAST_ADDRESS])
        self.assertEqual(run.windows(), [window], "a second window appeared")

    def test_link_to_another_site_opens_outside_and_the_window_stays(self):
        target = "https://example.com/rules?game=chess#castling"
        run, window = self.start({"/": page("home", f"<a id=l href='{target}'>rules</a>" + on_load("l.click()")
                                            + LAST_WORD)})
        self.assertEqual(self.wait_for_opened(), [target])
        self.assertEqual(self.last_word(), [target, LAST_ADDRESS])
        self.assertEqual(run.title(window), "home")
        self.assertEqual(len(self.site.requests("/")), 1)

    def test_mail_and_telephone_addresses_arrive_whole(self):
        mail = "mailto:support@example.com?subject=Hello%20there&body=Line%201%0ALine%202"
        run, window = self.start({"/": page("home", on_load(f"location.href = '{mail}';"
                                                            "setTimeout(() => location.href = 'tel:+79000000000', 500)")
                                            + LAST_WORD)})
        self.assertEqual(self.wait_for_opened(2), [mail, "tel:+79000000000"])
        self.assertEqual(self.last_word(), [mail, "tel:+79000000000", LAST_ADDRESS])
        self.assertEqual(run.title(window), "home")

    def test_link_with_new_window_target_moves_the_main_window(self):
        self.assert_main_window_moves(clickable_link("/other", "target=_blank"))

    def test_window_open_for_the_site_moves_the_main_window(self):
        self.assert_main_window_moves(clickable_script("window.open('/other')"))

    def test_ctrl_click_on_a_site_link_moves_the_main_window(self):
        self.assert_main_window_moves(clickable_link("/other"), modifier="ctrl")

    def test_new_window_elsewhere_opens_outside_once(self):
        target = "https://example.com/popup"
        run, window = self.start({"/": page("home", clickable_script(f"window.open('{target}')") + LAST_WORD)})
        self.click(run, window)
        self.assertEqual(self.wait_for_opened(), [target])
        self.assertEqual(self.last_word(), [target, LAST_ADDRESS])
        self.assertEqual(run.windows(), [window])
        self.assertEqual(run.title(window), "home")

    def test_frame_of_another_site_is_cancelled_and_opened_outside(self):
        frame = "https://example.org/embed?x=1"
        run, window = self.start({"/": page("home", f"<iframe src='{frame}'></iframe>" + LAST_WORD)})
        self.assertEqual(self.wait_for_opened(), [frame])
        self.assertEqual(self.last_word(), [frame, LAST_ADDRESS])
        self.wait_for_title(run, window, "home")

    def test_file_and_data_targets_go_nowhere(self):
        script = ("location.href = 'file:///etc/hostname';"
                  "setTimeout(() => window.open('data:text/html,<title>data</title>'), 300);"
                  "setTimeout(() => { location.href = 'ftp://example.com/'; }, 600);"
                  "setTimeout(() => { document.title = 'still home'; }, 1200);")
        run, window = self.start({"/": page("home", on_load(script) + LAST_WORD)})
        self.wait_for_title(run, window, "still home")
        self.assertEqual(self.last_word(), [LAST_ADDRESS])
        self.assertEqual(run.windows(), [window])

    def test_without_any_handler_one_line_goes_to_standard_error(self):
        target = "https://example.com/rules"
        run, window = self.start({"/": page("home", on_load(f"location.href = '{target}'") + LAST_WORD)},
                                 handler=False)
        wait_until(run.said, 15, 0.05, "the line on standard error")
        # The page's last address fails the same way: its line is the last one there is.
        self.gate.open()
        wait_until(lambda: LAST_ADDRESS in run.stderr() and run.stderr().endswith("\n"), 15, 0.05,
                   "the page's last address on standard error")
        lines = run.said()
        self.assertEqual(len(lines), 2, run.stderr())
        for line, address in zip(lines, [target, LAST_ADDRESS]):
            said = f"не открыть {address} в браузере: "
            self.assertTrue(line.startswith(said), line)
            self.assertGreater(len(line), len(said))
        self.assertEqual(run.title(window), "home")

    def test_the_sites_api_opens_outside(self):
        host, port = site_address()
        target = f"http://{host}:{port}/api/export?format=pgn"
        run, window = self.start({"/": page("home", on_load(f"location.href = '{target}'") + LAST_WORD)})
        self.assertEqual(self.wait_for_opened(), [target])
        self.assertEqual(self.last_word(), [target, LAST_ADDRESS])
        self.assertEqual(len(self.site.requests("/api/export")), 0)


if __name__ == "__main__":
    unittest.main()
