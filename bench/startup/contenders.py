"""The programs a user could start instead of ours, each as a command for a given page."""

import os
import shutil
import subprocess
from dataclasses import dataclass, field
from typing import Callable


@dataclass
class Contender:
    name: str
    command: Callable  # (page URL, home folder) -> argv
    env: dict = field(default_factory=dict)  # libraries' variables for the run, beside the session's


def ensure_chromium():
    """Debian's Chromium, installed when missing (apt-get, through sudo when not root)."""
    found = shutil.which("chromium")
    if found:
        return found
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "install", "-y", "-q", "chromium"], check=True,
                   env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    return shutil.which("chromium")


def ours(build_dir, name="qiro_desktop", env=None):
    """The program: its site is compiled in."""
    return Contender(name, lambda page, home: [os.path.join(build_dir, "native", "qiro_desktop")], dict(env or {}))


def bare_window(build_dir, name="bare window", env=None):
    """The least a GTK + WebKitGTK program does to show a page (bench/startup/bare_webview.c)."""
    return Contender(name, lambda page, home: [os.path.join(build_dir, "bench", "bare_webview"), page],
                     dict(env or {}))


def chromium_app(executable, trusted_spki=None):
    """Chromium's app mode with a profile of its own; without the network noise a fresh profile
    makes (it would only slow Chromium down here, where there is no network). `trusted_spki`:
    the base64 SHA-256 of the one certificate key it accepts besides the system's authorities."""
    def command(page, home):
        argv = [executable, f"--app={page}", f"--user-data-dir={os.path.join(home, 'chromium')}",
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--window-size=1280,800"]
        if trusted_spki:
            argv.append(f"--ignore-certificate-errors-spki-list={trusted_spki}")
        if os.geteuid() == 0:
            argv.append("--no-sandbox")  # Chromium refuses to start as root with its sandbox
        return argv
    return Contender("chromium --app", command)
