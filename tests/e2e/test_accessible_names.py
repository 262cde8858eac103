"""What a screen reader hears of the program: the application by the product's name, not by the
identifier the desktop groups its windows by, and the find bar's field and the icons in it by
names in the user's language, not by their icon names. The names are read in the process, as
the accessibility bridge reads them (the suite's session has no accessibility bus)."""

import unittest

from harness import ProgramTestCase, wait_until
from harness.locales import locale_env
from harness.site import start_site
from harness.window_report import start_reporting_program

PAGE = "<!DOCTYPE html><title>home</title><p>apple banana apple</p>"

CASES = [
    ("ru_RU.UTF-8", {"field": "text Найти на странице", "search": "icon Поиск", "clear": "icon Очистить", "of": "из"}),
    ("en_US.UTF-8", {"field": "text Find on the page", "search": "icon Search", "clear": "icon Clear", "of": "of"}),
]


def complete_lines(run):
    """The lines of the program's output so far, without one it is still writing."""
    return run.stdout().split("\n")[:-1]


class AccessibleNames(ProgramTestCase):
    def key(self, *keys):
        self.display.run("xdotool", "key", *keys)

    def type(self, text):
        self.display.run("xdotool", "type", "--delay", "50", text)

    def names_at_count(self, run, since, count):
        """The names reported with the first count `count` after the first `since` lines of the
        program's output: the report gives each count, then the names of that moment."""
        def found():
            lines = complete_lines(run)[since:]
            for line, following in zip(lines, lines[1:]):
                if line == f"find count {count}" and following.startswith("find names "):
                    return following[len("find names "):].split("|")
            return None
        return wait_until(found, 20, 0.05, f"the find bar's names at the count {count!r}")

    def test_the_application_and_the_find_bar_are_named_in_the_users_language(self):
        start_site(self, {"/": PAGE})
        for locale, names in CASES:
            with self.subTest(locale=locale):
                # A bus of its own: the run before it may not have left the old one yet.
                run = start_reporting_program(self, bus=self.session_bus(), extra_env=locale_env(locale))
                window = run.wait_for_window()
                wait_until(lambda: run.title(window) == "home", 30, 0.05, "the site's page")
                self.assertEqual(run.wait_for_report("application name"), "GemLot")
                self.display.activate(window)

                self.key("ctrl+f")
                self.assertEqual(self.names_at_count(run, 0, ""), [names["field"], names["search"]],
                                 "the empty field has no clear icon")
                # The clear icon comes with the text, and comes anew each time the text does.
                # The count says which match of how many in the same language.
                for typed, count in [("apple", f"1 {names['of']} 2"), ("banana", f"1 {names['of']} 1")]:
                    since = len(complete_lines(run))
                    self.key("ctrl+a", "BackSpace")
                    self.type(typed)
                    self.assertEqual(self.names_at_count(run, since, count),
                                     [names["field"], names["search"], names["clear"]], f"after {typed!r}")
                run.stop()

if __name__ == "__main__":
    unittest.main()
