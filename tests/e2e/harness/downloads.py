"""What the download tests share: the user's Downloads folder with a file of theirs in it, the
site's pages that lead to downloads, and the user's part (a click, the save dialog)."""

import os
import re
import threading
import time

from .case import ProgramTestCase
from .notification_service import NotificationService
from .site import start_site
from .waits import wait_until

USERS_DATA = b"game,score\nthe user's own,42\n"
SITES_DATA = b"game,score\n" + b"".join(b"chess,%d\n" % n for n in range(2000))
ATTACHMENT = {"Content-Disposition": 'attachment; filename="scores.csv"'}
MIB = 1024 * 1024

# Big blocks along the top of the page, where the test clicks: (left, colour).
BLOCKS = [(0, 0x33), (420, 0x44)]


def block(number):
    left, colour = BLOCKS[number]
    return (f"style='position:fixed;left:{left}px;top:0;width:400px;height:300px;display:block;"
            f"background:#{colour:02x}{colour:02x}{colour:02x}'")


BLOCK = block(0)


def page(body):
    return f"<!DOCTYPE html><title>home</title><a {BLOCK} href='/scores'>scores</a>{body}"


def on_load(script):
    return f"<script>window.addEventListener('load', () => {{ {script} }});</script>"


class SlowFile:
    """A download the site sends slowly: its first `first` bytes in small pieces with pauses
    between them, and the rest only once the test lets it go on (`go_on`), or never. `size`
    declared in the answer unless `declared` is false (the connection's end is the body's)."""

    PIECE = 64 * 1024
    PAUSE = 0.01

    def __init__(self, name, size, first, declared=True):
        self.name, self.first, self.declared = name, first, declared
        line = b"0123456789abcdef" * 4 + b"\n"
        self.data = (line * (size // len(line) + 1))[:size]
        self._go_on = threading.Event()

    def go_on(self):
        self._go_on.set()

    def _send(self, request, start, end):
        for offset in range(start, end, self.PIECE):
            request.wfile.write(self.data[offset:min(end, offset + self.PIECE)])
            request.wfile.flush()
            time.sleep(self.PAUSE)  # the site's own pace, not a wait of the test's

    def __call__(self, request):
        length = f"Content-Length: {len(self.data)}\r\n" if self.declared else "Connection: close\r\n"
        request.wfile.write(f"HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n{length}"
                            f'Content-Disposition: attachment; filename="{self.name}"\r\n\r\n'.encode())
        self._send(request, 0, self.first)
        if self._go_on.wait(60):
            self._send(request, self.first, len(self.data))


def make_downloads_folder(home):
    """The user's Downloads folder in `home`, named as the desktop names it; its path."""
    downloads = os.path.join(home, "Downloads")
    os.makedirs(downloads)
    os.makedirs(os.path.join(home, ".config"), exist_ok=True)
    with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as f:
        f.write('XDG_DOWNLOAD_DIR="$HOME/Downloads"\n')
    return downloads


class DownloadsCase(ProgramTestCase):
    """A home with a Downloads folder holding the user's own scores.csv."""

    def setUp(self):
        super().setUp()
        self.downloads = make_downloads_folder(self.home)
        self.users_file = os.path.join(self.downloads, "scores.csv")
        with open(self.users_file, "wb") as f:
            f.write(USERS_DATA)

    # The desktop around the program.
    def start_notification_service(self, pick=None):
        self.service = NotificationService(self, pick)

    def notifications(self):
        return self.service.notifications() if hasattr(self, "service") else []

    def wait_for_notification(self):
        return wait_until(self.notifications, 30, 0.05, "a notification")[0]

    def start(self, pages, **kwargs):
        self.site = start_site(self, pages)
        run = self.program(**kwargs)
        return run, run.wait_for_window()

    # What the user does.
    def click(self, run, window, number=0):
        """A click on the page's block `number`, once the page shows it."""
        left, colour = BLOCKS[number]
        g = run.geometry(window)
        wait_until(lambda: self.grab_client(g).pixel(left + 100, 100) == (colour,) * 3, 20, 0.05, "the page to show")
        self.display.run("xdotool", "mousemove", str(g.x + left + 100), str(g.y + 100), "click", "1")

    def wait_for_windows(self, run, count):
        return wait_until(lambda: len(run.windows()) == count and run.windows(), 20, 0.05, f"{count} windows")

    def dialog_over(self, run, parent, what):
        """A dialog of the program's over `parent`, not any other window of its that is on the
        screen for a moment (a tooltip, a popup)."""
        def dialogs():
            found = []
            for other in (w for w in run.windows() if w != parent):
                props = self.display.run("xprop", "-id", str(other), "WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE",
                                         check=False)
                over = re.search(r"WM_TRANSIENT_FOR\(WINDOW\): window id # (0x[0-9a-f]+)", props)
                if over and int(over.group(1), 16) == parent and "_NET_WM_WINDOW_TYPE_DIALOG" in props:
                    found.append(other)
            return found

        return wait_until(dialogs, 20, 0.05, what)[0]

    def save_dialog(self, run, window):
        """The save dialog the click brought up."""
        return self.dialog_over(run, window, "the save dialog")

    def keys(self, window, *keys):
        self.display.activate(window)
        self.display.run("xdotool", "key", "--clearmodifiers", *keys)

    def type_name(self, dialog, name):
        self.keys(dialog, "ctrl+a")
        self.display.run("xdotool", "type", "--delay", "20", name)
        self.keys(dialog, "Return")

    def confirm_replacing(self, run, dialog, answer):
        """Accepts the proposed name, which is taken, and answers the dialog's question about it."""
        self.keys(dialog, "Return")
        self.keys(self.dialog_over(run, dialog, "the question about replacing"), answer)

    # What the test sees.
    def folder(self):
        """What the Downloads folder holds, hidden files and folders too: {path: bytes}, a
        folder's files under "folder/name", the folder itself as "folder/": None."""
        found = {}
        for root, folders, files in os.walk(self.downloads):
            for name in folders:
                found[os.path.relpath(os.path.join(root, name), self.downloads) + "/"] = None
            for name in files:
                path = os.path.join(root, name)
                try:
                    with open(path, "rb") as f:
                        found[os.path.relpath(path, self.downloads)] = f.read()
                except FileNotFoundError:
                    pass  # gone while we looked
        return found

    def assert_users_file_alone(self):
        self.assertEqual(self.folder(), {"scores.csv": USERS_DATA})
