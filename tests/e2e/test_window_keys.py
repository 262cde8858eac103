"""The window's keys and the mouse's history buttons on the site's pages: each one acts, and a
page that takes a key for itself keeps it.

A key the window acts on is decided only once the page has had it, and WebKit hands the window
the page's keys one at a time, in order. So a later key that the page reports (here "x", which
the window leaves alone) arrives only after the window has decided on every key before it:
that report is the sentinel for "the window did nothing with that key"."""

import json
import os
import re
import unittest
from urllib.parse import unquote

from harness import ProgramTestCase, wait_until
from harness.site import retry_button_box, start_site
from harness.window_report import start_reporting_program
from harness.windows import window_states

FULLSCREEN = "_NET_WM_STATE_FULLSCREEN"


def page(title, body="", script=""):
    return (f"<!DOCTYPE html><title>{title}</title><style>body {{ background: #eee; font: 20px sans-serif }}</style>"
            f"{body}<script>{script}</script>")


# Every page tells the server which keys reached it.
REPORT_KEYS = "addEventListener('keydown', (e) => fetch('/key?' + encodeURIComponent(e.key)));"
# A block in the top-left corner of the page, where the test clicks.
BLOCK = "style='position:fixed;left:0;top:0;width:400px;height:300px;display:block;background:#333'"


def game_page(kept_keys):
    """A page that keeps some keys for itself, as a game would, and says so."""
    keep = json.dumps(kept_keys)
    return page("game", script=REPORT_KEYS + f"""
addEventListener('keydown', (e) => {{
  if ({keep}.includes(e.key)) {{ e.preventDefault(); fetch('/kept?' + e.key); }}
}});""")


class WindowKeys(ProgramTestCase):
    def start(self, pages, home=None):
        self.site = start_site(self, pages)
        run = start_reporting_program(self, home=home or self.home)
        window = run.wait_for_window()
        self.wait_for_title(run, window, pages["/"].split("<title>")[1].split("<")[0])
        self.display.activate(window)
        return run, window

    def key(self, *keys):
        self.display.run("xdotool", "key", *keys)

    def wait_for_title(self, run, window, title):
        wait_until(lambda: run.title(window) == title, 30, 0.05, f"the title {title!r}")

    def wait_for_requests(self, path, count):
        return wait_until(lambda: len(self.site.requests(path)) >= count and self.site.requests(path), 20, 0.05,
                          f"{count} requests of {path}")

    def keys_seen(self):
        return [unquote(r.path.split("?", 1)[1]) for r in self.site.requests() if r.path.startswith("/key?")]

    def sentinel(self):
        """Presses "x", which only the page acts on, and waits until the page has it: the window
        has then decided on every key pressed before."""
        count = self.keys_seen().count("x")
        self.key("x")
        wait_until(lambda: self.keys_seen().count("x") > count, 20, 0.05, "the page to have the sentinel key")

    def states(self, window):
        return window_states(self.display, window)

    def wait_for_fullscreen(self, window, on):
        wait_until(lambda: (FULLSCREEN in self.states(window)) == on, 10, 0.05,
                   "the window to " + ("enter" if on else "leave") + " full screen")

    def assert_window_manager_has_caught_up(self, window):
        """Every request the program sent the window manager before now has been carried out: a
        request of ours, sent after them, has."""
        self.display.run("wmctrl", "-i", "-r", str(window), "-b", "add,above")
        wait_until(lambda: "_NET_WM_STATE_ABOVE" in self.states(window), 10, 0.05, "the window manager")

    def test_reload_keys_load_the_page_again_and_shift_bypasses_the_cache(self):
        # Each load says when it is over: a reload asked for while the one before is still on
        # its way is not the reload the key asked for.
        loaded = "addEventListener('load', () => fetch('/loaded'));"
        run, window = self.start({"/": page("home", script=REPORT_KEYS + loaded), "/loaded": (204, "text/plain", b"")})
        self.wait_for_requests("/loaded", 1)
        cases = [("F5", False), ("ctrl+r", False), ("shift+F5", True), ("ctrl+shift+r", True)]
        for loads, (keys, bypass) in enumerate(cases, start=2):
            with self.subTest(keys):
                self.key(keys)
                request = self.wait_for_requests("/", loads)[-1]
                headers = {name.lower(): value for name, value in request.headers.items()}
                # Bypassing the cache asks every cache on the way for a fresh copy.
                fresh = (headers.get("cache-control"), headers.get("pragma")) == ("no-cache", "no-cache")
                self.assertEqual(fresh, bypass, headers)
                self.wait_for_requests("/loaded", loads)
        self.assertEqual(len(run.navigations("reload")), len(cases))

    def test_page_that_takes_f5_keeps_it(self):
        run, window = self.start({"/": game_page(["F5"])})
        self.key("F5")
        self.wait_for_requests("/kept?F5", 1)
        self.sentinel()
        self.assertEqual(run.navigations("reload"), [])
        self.assertEqual(len(self.site.requests("/")), 1)
        # The same key on a page that leaves it alone reloads.
        self.key("ctrl+r")
        self.wait_for_requests("/", 2)

    def test_reload_on_the_splash_tries_again_at_once(self):
        # No site: the splash page says there is no connection and counts down.
        run = start_reporting_program(self)
        window = run.wait_for_window()
        geometry = run.geometry(window)
        wait_until(lambda: retry_button_box(self.grab_client(geometry)), 30, 0.05, "the offline state")
        self.display.activate(window)
        self.key("F5")
        reload = run.wait_for_report("navigation", lambda value: value.startswith("reload "))
        # The splash page checks the site as it loads: reloaded, it checks again at once.
        self.assertEqual(reload, "reload qiro://localhost/index.html")

    def test_history_keys_and_mouse_buttons_move_through_the_site_pages(self):
        link = f"<a {BLOCK} href='/second'>second</a>"
        run, window = self.start({"/": page("home", link, REPORT_KEYS), "/second": page("second", "", REPORT_KEYS)})
        g = run.geometry(window)
        # The splash page is not in the history: back from the first site page goes nowhere.
        self.display.run("xdotool", "mousemove", str(g.x + 600), str(g.y + 400))
        self.display.run("xdotool", "click", "8")
        self.key("alt+Left")
        self.sentinel()
        self.assertEqual(run.navigations("back-forward"), [])

        self.display.run("xdotool", "mousemove", str(g.x + 100), str(g.y + 100), "click", "1")
        self.wait_for_title(run, window, "second")
        self.display.run("xdotool", "mousemove", str(g.x + 600), str(g.y + 400))
        for step, title in [(("key", "alt+Left"), "home"), (("key", "alt+Right"), "second"),
                            (("click", "8"), "home"), (("click", "9"), "second")]:
            with self.subTest(step):
                self.display.run("xdotool", *step)
                self.wait_for_title(run, window, title)
        self.assertEqual(len(run.navigations("back-forward")), 4)

    def test_f11_toggles_full_screen_and_escape_leaves_it(self):
        run, window = self.start({"/": page("home", script=REPORT_KEYS)})
        self.key("F11")
        self.wait_for_fullscreen(window, True)
        self.key("F11")
        self.wait_for_fullscreen(window, False)
        self.key("F11")
        self.wait_for_fullscreen(window, True)
        self.key("Escape")
        self.wait_for_fullscreen(window, False)
        # Out of full screen, Escape is the page's alone.
        self.key("Escape")
        self.sentinel()
        self.assertIn("Escape", self.keys_seen())
        self.assertNotIn(FULLSCREEN, self.states(window))

    def test_escape_leaves_the_users_full_screen_unless_the_page_takes_it(self):
        # A full screen brought back from the last run is the one F11 entered then.
        cases = {
            "the page takes Escape": (game_page(["Escape"]), False),
            "restored full screen": (page("home", script=REPORT_KEYS), True),
        }
        for name, (home_page, restored) in cases.items():
            with self.subTest(name):
                home = os.path.join(self.home, name.replace(" ", "-"))
                if restored:
                    folder = os.path.join(home, ".config", "com.qiro.desktop")
                    os.makedirs(folder)
                    record = dict(width=1100, height=700, x=100, y=100, prev_x=0, prev_y=0, maximized=False,
                                  visible=True, decorated=True, fullscreen=True)
                    with open(os.path.join(folder, ".window-state.json"), "w") as f:
                        json.dump({"main": record}, f)
                os.makedirs(home, exist_ok=True)
                run, window = self.start({"/": home_page}, home=home)
                if not restored:
                    self.key("F11")
                self.wait_for_fullscreen(window, True)
                self.key("Escape")
                if restored:
                    self.wait_for_fullscreen(window, False)
                else:
                    self.sentinel()
                    self.assert_window_manager_has_caught_up(window)
                    self.assertIn(FULLSCREEN, self.states(window))
                run.stop()
                self.site.stop()

    def test_ctrl_q_closes_the_window_as_its_close_button_does(self):
        run, window = self.start({"/": page("home", script=REPORT_KEYS)})
        self.display.run("xdotool", "windowsize", str(window), "1100", "700")
        wait_until(lambda: (run.geometry(window).width, run.geometry(window).height) == (1100, 700), 10, 0.05,
                   "the new size")
        self.key("ctrl+q")
        self.assertEqual(run.wait(20), 0)
        with open(os.path.join(self.home, ".config", "com.qiro.desktop", ".window-state.json")) as f:
            saved = json.load(f)["main"]
        self.assertEqual((saved["width"], saved["height"]), (1100, 700))

    def test_find_bar_finds_counts_and_steps_through_a_word(self):
        text = "<p id=text>apple banana apple cherry apple</p>"
        # Where the page's selection starts: the find bar selects the match it is on. Numbered,
        # as the reports may overtake one another on their way.
        report_selection = REPORT_KEYS + """
let reports = 0;
document.addEventListener('selectionchange', () => {
  const s = getSelection();
  if (s.rangeCount && !s.isCollapsed) fetch('/selection?' + ++reports + ':' + s.getRangeAt(0).startOffset);
});"""
        run, window = self.start({"/": page("home", text, report_selection)})
        self.key("ctrl+f")
        # Keys typed while Ctrl+F is still on its way through the page are the page's.
        wait_until(lambda: "" in run.reported("find count"), 20, 0.05, "the find bar to open")
        self.display.run("xdotool", "type", "--delay", "50", "apple")

        def selection():
            """Where the latest selection starts, by the page's count."""
            reports = [tuple(map(int, r.path.split("?")[1].split(":"))) for r in self.site.requests()
                       if r.path.startswith("/selection?")]
            return max(reports)[1] if reports else None

        def wait_for_match(offset, shown):
            """WebKit shows the match at `offset`, and the bar says which one it is."""
            wait_until(lambda: selection() == offset, 10, 0.05, f"the match at {offset}")
            wait_until(lambda: run.reported("find count")[-1:] == [shown], 10, 0.05, f"the count {shown!r}")

        wait_for_match(0, "1 of 3")
        for keys, offset, shown in [("Return", 13, "2 of 3"), ("Return", 26, "3 of 3"), ("Return", 0, "1 of 3"),
                                    ("shift+Return", 26, "3 of 3"), ("shift+Return", 13, "2 of 3"),
                                    ("ctrl+g", 26, "3 of 3"), ("ctrl+shift+g", 13, "2 of 3")]:
            with self.subTest(keys=keys, shown=shown):
                self.key(keys)
                wait_for_match(offset, shown)

        # Another text is searched from the top of the page: "ap" is at its first match again,
        # not at the second "apple", where the bar was and which "ap" matches too.
        self.key("BackSpace", "BackSpace", "BackSpace")  # "ap"
        wait_for_match(0, "1 of 3")
        self.key("Return")
        wait_for_match(13, "2 of 3")
        self.key("ctrl+a", "BackSpace")
        self.display.run("xdotool", "type", "--delay", "50", "kiwi")
        run.wait_for_report("find count", lambda value: value == "0 of 0")
        # Escape closes the bar, and the page has the keys again.
        self.key("Escape")
        self.sentinel()
        self.assertNotIn("k", self.keys_seen(), "the page had the keys typed into the find bar")

    def test_a_key_on_its_way_to_the_page_as_the_find_bar_opens_is_the_pages_and_costs_it_no_later_key(self):
        # The page takes its time over each key, so F11, pressed right after Ctrl+F, is still on
        # its way to the page when Ctrl+F comes back from it and opens the find bar.
        slow = REPORT_KEYS + "addEventListener('keydown', () => { const end = Date.now() + 1000; while (Date.now() < end); });"
        run, window = self.start({"/": page("home", "<p>apple</p>", slow)})
        self.key("ctrl+f", "F11")
        wait_until(lambda: "F11" in self.keys_seen(), 20, 0.05, "the page to have F11")
        self.wait_for_fullscreen(window, True)  # back from the page, F11 was the window's
        self.key("Escape")  # to the find bar, which has the focus: it closes
        self.sentinel()  # the page's first key once the bar has closed

    def test_ctrl_p_opens_the_print_dialog_over_the_window(self):
        run, window = self.start({"/": page("home", "<p>to print</p>", REPORT_KEYS)})
        self.key("ctrl+p")
        dialog = wait_until(lambda: [w for w in run.windows() if w != window], 30, 0.05, "the print dialog")[0]
        transient = self.display.run("xprop", "-id", str(dialog), "WM_TRANSIENT_FOR")
        self.assertEqual(int(re.search(r"0x[0-9a-f]+", transient).group(0), 16), window, transient)
        self.screenshot("print-dialog")
        self.key("Escape")
        wait_until(lambda: run.windows() == [window], 10, 0.05, "the print dialog to close")
        self.key("ctrl+q")
        self.assertEqual(run.wait(20), 0)


if __name__ == "__main__":
    unittest.main()
