"""Downloads never destroy a file: one a click started asks where to save it, with the user's
own Downloads folder and the site's name proposed; an existing file goes only after the
dialog's own confirmation; one no click started writes nothing; a download cut short leaves
neither a part of itself nor a damaged file behind; and the user learns how it ended."""

import os
import threading
import unittest

from harness import wait_until
from harness.default_handler import RecordingHandler
from harness.downloads import ATTACHMENT, BLOCK, SITES_DATA, USERS_DATA, DownloadsCase, on_load, page
from harness.locales import locale_env
from harness.ocr import read_text

SITE = {
    "/": page(""),
    "/scores": (200, "text/csv", SITES_DATA, ATTACHMENT),
    "/redirect": (302, "text/plain", b"", {"Location": "/scores?via=redirect"}),
}


class Downloads(DownloadsCase):
    def start(self, pages=SITE, **kwargs):
        return super().start(pages, **kwargs)

    def test_downloads_no_click_started_are_refused(self):
        cases = [
            ("script", "/scores?via=script", on_load("location.href = '/scores?via=script'")),
            ("redirect", "/scores?via=redirect", on_load("location.href = '/redirect'")),
            ("frame", "/scores?via=frame", "<iframe src='/scores?via=frame'></iframe>"),
            ("download link", "/scores?via=anchor",
             "<a id=d download href='/scores?via=anchor'></a>" + on_load("d.click()")),
        ]
        for name, path, body in cases:
            with self.subTest(name):
                run, window = self.start(dict(SITE, **{"/": page(body)}))
                try:
                    url = self.site.url.rstrip("/") + path
                    refused = [f"загрузка отклонена: её начал не пользователь: {url}"]
                    wait_until(run.said, 20, 0.05, "the line on standard error")
                    self.assertEqual(run.said(), refused)
                    # Then a click's download, which asks: by the time its dialog shows, the
                    # refused one would have been written if it were going to be.
                    self.click(run, window)
                    dialog = self.save_dialog(run, window)
                    self.assert_users_file_alone()
                    self.keys(dialog, "Escape")
                    self.wait_for_windows(run, 1)
                    self.assert_users_file_alone()
                    self.assertEqual(run.said(), refused)
                finally:
                    run.stop()
                    self.site.stop()

    def test_a_click_asks_however_the_page_leads_to_the_download(self):
        cases = [
            ("a link to a new window", f"<a {BLOCK} href='/scores' target=_blank>scores</a>"),
            ("a script in the click's handler", f"<button {BLOCK} onclick=\"location.href = '/scores'\">scores</button>"),
            ("a new window from the click's handler", f"<button {BLOCK} onclick=\"window.open('/scores')\">scores</button>"),
            ("a redirect after the click", f"<a {BLOCK} href='/redirect'>scores</a>"),
            ("a download link", f"<a {BLOCK} href='/scores?via=anchor' download>scores</a>"),
        ]
        for name, home in cases:
            with self.subTest(name):
                run, window = self.start(dict(SITE, **{"/": f"<!DOCTYPE html><title>home</title>{home}"}))
                try:
                    self.click(run, window)
                    dialog = self.save_dialog(run, window)
                    self.keys(dialog, "Escape")
                    self.wait_for_windows(run, 1)
                    self.assert_users_file_alone()
                    self.assertEqual(run.said(), [])
                finally:
                    run.stop()
                    self.site.stop()

    def test_a_clicked_download_is_saved_under_the_chosen_name_and_the_user_told(self):
        handler = RecordingHandler(self.home, content_types=["inode/directory"])
        self.start_notification_service(pick="action")
        run, window = self.start()
        self.click(run, window)
        dialog = self.save_dialog(run, window)
        self.assertEqual(run.title(dialog), "Save File")
        self.type_name(dialog, "mine.csv")
        notice = self.wait_for_notification()
        self.assertEqual(self.folder(), {"scores.csv": USERS_DATA, "mine.csv": SITES_DATA})
        self.assertEqual((notice["summary"], notice["body"]), ("Download complete", "mine.csv"))
        self.assertEqual(notice["actions"], ["default", "Open Folder", "action", "Open Folder"])
        self.assertEqual(notice["desktop-entry"], "com.qiro.desktop")
        # The service picked the notice's action: the folder opens in the file manager.
        opened = wait_until(handler.opened, 15, 0.05, "the folder to be opened")
        self.assertEqual(opened, [self.downloads])

    def test_an_existing_file_is_replaced_only_after_the_dialogs_confirmation(self):
        self.start_notification_service()
        run, window = self.start()
        # The dialog proposes the site's name in the Downloads folder, where the user's file
        # has it: accepting asks first. Declining that, then the dialog, leaves the file alone.
        self.click(run, window)
        dialog = self.save_dialog(run, window)
        self.confirm_replacing(run, dialog, "Escape")
        self.wait_for_windows(run, 2)
        self.keys(dialog, "Escape")
        self.wait_for_windows(run, 1)
        self.click(run, window)
        dialog = self.save_dialog(run, window)
        self.assert_users_file_alone()
        self.assertEqual(self.notifications(), [])
        # Saying yes replaces it, whole.
        self.confirm_replacing(run, dialog, "Return")
        notice = self.wait_for_notification()
        self.assertEqual((notice["summary"], notice["body"]), ("Download complete", "scores.csv"))
        self.assertEqual(self.folder(), {"scores.csv": SITES_DATA})

    def test_a_download_cut_short_leaves_the_users_file_and_no_part(self):
        # Over HTTP/1.0 WebKit takes the early end for the end of the body and reports the
        # download finished; only its declared length tells otherwise.
        self.start_notification_service()
        for version in ("HTTP/1.1", "HTTP/1.0"):
            with self.subTest(version):
                self.assert_cut_short_download_fails(version)

    def assert_cut_short_download_fails(self, version):
        part = SITES_DATA[:len(SITES_DATA) // 10]
        on_disk = threading.Event()
        self.addCleanup(on_disk.set)

        def cut_short(request):
            # A tenth of what the answer says it holds; the connection ends once that is on disk.
            request.wfile.write(f"{version} 200 OK\r\nContent-Type: text/csv\r\nContent-Length: {len(SITES_DATA)}\r\n"
                                f"Content-Disposition: {ATTACHMENT['Content-Disposition']}\r\n\r\n".encode() + part)
            request.wfile.flush()
            on_disk.wait(60)

        if os.path.exists(self.service.log):
            os.remove(self.service.log)
        run, window = self.start(dict(SITE, **{"/scores": cut_short}))
        try:
            self.click(run, window)
            dialog = self.save_dialog(run, window)
            self.confirm_replacing(run, dialog, "Return")
            # It is written under a hidden name of its own beside the user's file.
            partial = wait_until(lambda: [p for p, data in self.folder().items() if data == part], 30, 0.05,
                                 "the first part on disk")
            self.assertRegex(partial[0], r"^\.scores\.csv\.\w{6}\.part/")
            self.assertEqual(self.folder()["scores.csv"], USERS_DATA)
            on_disk.set()
            notice = self.wait_for_notification()
            self.assertEqual((notice["summary"], notice["body"], notice["actions"]),
                             ("Download failed", "scores.csv", []))
            self.assert_users_file_alone()
        finally:
            run.stop()
            self.site.stop()

    def test_without_a_notification_service_a_bar_in_the_window_tells(self):
        run, window = self.start(extra_env=locale_env("ru_RU.UTF-8"))
        g = run.geometry(window)

        def corner():  # near the window's lower left corner, where the bar shows
            return self.grab_client(g).pixel(10, g.height - 15)
        self.click(run, window)
        page_colour = corner()
        dialog = self.save_dialog(run, window)
        self.assertEqual(run.title(dialog), "Сохранить файл")
        self.type_name(dialog, "mine.csv")
        wait_until(lambda: self.folder().get("mine.csv") == SITES_DATA, 30, 0.05, "the saved file")
        bar_colour = wait_until(lambda: (colour := corner()) != page_colour and colour, 30, 0.05, "the bar")
        light_text = sum(bar_colour) < 3 * 128

        def bar_text():  # once it has slid in whole
            return read_text(self.display.name, g.x, g.y + g.height - 60, g.width, 60, light_text=light_text)
        text = wait_until(lambda: "mine.csv" in (text := bar_text()) and text, 60, 0.05, "the bar's text")
        self.screenshot("bar")
        # Tesseract reads "ё" as "е".
        self.assertIn("Файл сохранен: mine.csv", text.replace("ё", "е"))
        self.assertIn("Открыть папку", text)


if __name__ == "__main__":
    unittest.main()
