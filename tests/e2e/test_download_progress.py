"""A download that runs has a line in the bar at the foot of the window once it has run a
second: its file's name, how much has arrived (of how much, when the site says), and Cancel,
which stops it and leaves the user's file of that name as it was, with no part of the download
beside it. Two downloads have a line each, and the notice at one's end does not take the other's
line away, nor the other's end the notice."""

import unittest

from harness import wait_until
from harness.downloads import BLOCKS, MIB, SITES_DATA, USERS_DATA, DownloadsCase, SlowFile, block
from harness.locales import locale_env
from harness.ocr import find_words

# The bars' part of the window: its foot.
BARS_HEIGHT = 220


def home(*links):
    return "<!DOCTYPE html><title>home</title>" + "".join(
        f"<a {block(number)} href='{path}'>{path}</a>" for number, path in enumerate(links))


class DownloadProgress(DownloadsCase):
    # What tesseract reads in: with Russian it takes an English "MB" for a Cyrillic one.
    languages = "eng"

    def bars_words(self, run, window):
        """The words at the foot of the window, each as (text, x, y) on the screen."""
        g = run.geometry(window)
        top = g.y + g.height - BARS_HEIGHT
        # The bars are the theme's; which way round their text is, the colour under it says.
        light_text = sum(self.grab_client_rows(g, g.height - 12, 1).pixel(12, 0)) < 3 * 128
        return find_words(self.display.name, g.x, top, g.width, BARS_HEIGHT, self.languages, light_text)

    def bars_text(self, run, window):
        # Tesseract reads "ё" as "е".
        return " ".join(text for text, _, _ in self.bars_words(run, window)).replace("ё", "е")

    def wait_for_bars(self, run, window, what, *wanted, absent=()):
        last = []

        def read():
            text = self.bars_text(run, window)
            last[:] = [text]
            return all(w in text for w in wanted) and not any(a in text for a in absent) and (text or True)
        try:
            return wait_until(read, 60, 0.05, f"{what}: {wanted}, without {absent}")
        except AssertionError as timed_out:
            self.screenshot(what)
            raise AssertionError(f"{timed_out}; the last read: {last}") from None

    def wait_for_folder(self, wanted, what):
        try:
            wait_until(lambda: self.folder() == wanted, 30, 0.05, what)
        except AssertionError:
            self.assertEqual(self.folder(), wanted, what)

    def click_word(self, run, window, word, beside):
        """Clicks the word `word` on the line that also holds `beside`."""
        words = self.bars_words(run, window)
        line = [y for text, _, y in words if beside in text]
        self.assertTrue(line, f"{beside!r} in {words}")
        found = [(x, y) for text, x, y in words if text == word and abs(y - line[0]) < 12]
        self.assertEqual(len(found), 1, f"{word!r} beside {beside!r} in {words}")
        self.display.run("xdotool", "mousemove", str(found[0][0]), str(found[0][1]), "click", "1")

    def test_cancel_stops_the_download_and_leaves_the_users_file(self):
        self.start_notification_service()
        slow = SlowFile("scores.csv", 3 * MIB, MIB)
        self.addCleanup(slow.go_on)
        run, window = self.start({"/": home("/scores", "/small"), "/scores": slow,
                                  "/small": (200, "text/csv", SITES_DATA, {"Content-Disposition":
                                                                           'attachment; filename="small.csv"'})})
        self.click(run, window)
        # Saved over the user's file of the same name, once the dialog has asked.
        self.confirm_replacing(run, self.save_dialog(run, window), "Return")
        partial = wait_until(lambda: [p for p, data in self.folder().items() if data == slow.data[:MIB]], 30, 0.05,
                             "the first mebibyte on disk")
        self.assertRegex(partial[0], r"^\.scores\.csv\.\w{6}\.part/")
        self.wait_for_bars(run, window, "the download's line", "scores.csv", "1.0 MB of 3.1 MB", "Cancel")
        self.screenshot("line")

        self.click_word(run, window, "Cancel", "scores.csv")
        self.wait_for_bars(run, window, "the line gone", absent=("scores.csv", "Cancel"))
        self.wait_for_folder({"scores.csv": USERS_DATA}, "the part to go")
        self.screenshot("cancelled")
        # A download after it: by the time it is told, the cancelled one would have been.
        self.click(run, window, 1)
        self.keys(self.save_dialog(run, window), "Return")
        notice = self.wait_for_notification()
        self.assertEqual((notice["summary"], notice["body"]), ("Download complete", "small.csv"))
        self.assertEqual(len(self.notifications()), 1, self.notifications())
        self.assertEqual(self.folder(), {"scores.csv": USERS_DATA, "small.csv": SITES_DATA})

    def test_two_downloads_have_a_line_each_beside_the_notice_of_an_end(self):
        # Russian, and no notification service: the notice of an end is a bar at the window's foot.
        self.languages = "rus+eng"
        first = SlowFile("first.bin", 3 * MIB, MIB)
        second = SlowFile("second.bin", 3 * MIB, 2 * MIB, declared=False)
        for slow in (first, second):
            self.addCleanup(slow.go_on)
        run, window = self.start({"/": home("/first", "/second"), "/first": first, "/second": second},
                                 extra_env=locale_env("ru_RU.UTF-8"))
        for number in range(len(BLOCKS)):
            self.click(run, window, number)
            self.keys(self.save_dialog(run, window), "Return")
            self.wait_for_windows(run, 1)
        self.wait_for_bars(run, window, "a line each", "first.bin", "1,0 МБ из 3,1 МБ", "second.bin", "2,1 МБ")
        self.screenshot("two lines")
        self.assertNotIn("2,1 МБ из", self.bars_text(run, window))  # the site did not say how much

        first.go_on()
        self.wait_for_bars(run, window, "the notice beside the other line", "Файл сохранен: first.bin", "second.bin",
                           "Отмена", absent=("1,0 МБ",))
        self.screenshot("notice and line")
        self.assertEqual(self.folder()["first.bin"], first.data)

        self.click_word(run, window, "Отмена", "second.bin")
        self.wait_for_bars(run, window, "the notice alone", "Файл сохранен: first.bin", absent=("second.bin",))
        self.wait_for_folder({"scores.csv": USERS_DATA, "first.bin": first.data}, "the part to go")
        self.screenshot("notice alone")


if __name__ == "__main__":
    unittest.main()
