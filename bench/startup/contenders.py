"""The programs a user could start instead of ours, each as a command for a given page."""

import os
import shutil
import subprocess


def ensure_chromium():
    """Debian's Chromium, installed when missing (apt-get, through sudo when not root)."""
    found = shutil.which("chromium")
    if found:
        return found
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "install", "-y", "-q", "chromium"], check=True,
                   env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    return shutil.which("chromium")


def ours(build_dir):
    """The program: its page is compiled in."""
    return lambda page, home: [os.path.join(build_dir, "native", "qiro_desktop")]


def ours_without_sandbox(build_dir):
    """The program with its web processes out of their sandbox, by WebKit's own switch for it:
    what the sandbox costs."""
    program = os.path.join(build_dir, "native", "qiro_desktop")
    return lambda page, home: ["env", "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1", program]


def bare_window(build_dir):
    """The least a GTK + WebKitGTK program does to show a page (bench/startup/bare_webview.c)."""
    return lambda page, home: [os.path.join(build_dir, "bench", "bare_webview"), page]


def chromium_app(executable):
    """Chromium's app mode with a profile of its own; without the network noise a fresh profile
    makes (it would only slow Chromium down here, where there is no network)."""
    def command(page, home):
        argv = [executable, f"--app={page}", f"--user-data-dir={os.path.join(home, 'chromium')}",
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--window-size=1280,800"]
        if os.geteuid() == 0:
            argv.append("--no-sandbox")  # Chromium refuses to start as root with its sandbox
        return argv
    return command
