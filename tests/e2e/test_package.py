"""The Debian package: what it installs, that the desktop tools accept it, and that the running
window is grouped under the launcher it installs."""

import configparser
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

from harness import Program, ProgramTestCase, wait_until
from harness.case import required_env

IDENTIFIER = "com.qiro.desktop"


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", header[16:24])


class Package(ProgramTestCase):
    @classmethod
    def setUpClass(cls):
        build = required_env("QIRO_E2E_BUILD_DIR")
        cls.work = tempfile.mkdtemp(prefix="qiro-package-")
        cls.addClassCleanup(shutil.rmtree, cls.work, True)
        subprocess.run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", cls.work],
                       check=True, capture_output=True, timeout=600)
        debs = [f for f in os.listdir(cls.work) if f.endswith(".deb")]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(cls.work, debs[0])
        cls.root = os.path.join(cls.work, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True, timeout=60)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], capture_output=True, text=True, check=True).stdout.strip()

    def installed(self, path):
        return os.path.join(self.root, path.lstrip("/"))

    def desktop_entry(self):
        entry = configparser.ConfigParser(interpolation=None, strict=True)
        entry.optionxform = str
        entry.read(self.installed(f"/usr/share/applications/{IDENTIFIER}.desktop"), encoding="utf-8")
        return entry["Desktop Entry"]

    def test_file_name_and_control_fields(self):
        version = self.field("Version")
        arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True).stdout.strip()
        self.assertEqual(os.path.basename(self.deb), f"qiro-desktop_{version}_{arch}.deb")
        self.assertEqual(self.field("Package"), "qiro-desktop")
        self.assertEqual(version, "0.1.0")
        self.assertEqual(self.field("Description").splitlines()[0], "GemLot — настольные и карточные игры онлайн")
        depends = self.field("Depends")
        for library in ("libwebkit2gtk-4.1-0", "libgtk-3-0", "libicu72", "libbrotli1"):
            self.assertIn(library, depends)
        packages = [alternative.split()[0] for alternative in depends.split(", ")]
        for sandbox in ("bubblewrap", "xdg-dbus-proxy"):
            self.assertIn(sandbox, packages)
        for plugin in ("gstreamer1.0-plugins-good", "gstreamer1.0-plugins-bad", "gstreamer1.0-pulseaudio"):
            self.assertIn(plugin, self.field("Recommends"))

    def test_installed_files(self):
        program = self.installed("/usr/games/qiro_desktop")
        self.assertTrue(os.access(program, os.X_OK))
        for size, (width, height) in (("32x32", (32, 32)), ("128x128", (128, 128)), ("256x256", (256, 256))):
            icon = self.installed(f"/usr/share/icons/hicolor/{size}/apps/{IDENTIFIER}.png")
            self.assertEqual(png_size(icon), (width, height), size)
        for path in (f"/usr/share/icons/hicolor/scalable/apps/{IDENTIFIER}.svg",
                     f"/usr/share/metainfo/{IDENTIFIER}.metainfo.xml",
                     "/usr/share/doc/qiro-desktop/copyright", "/usr/share/doc/qiro-desktop/changelog.gz",
                     "/usr/share/man/man6/qiro_desktop.6.gz"):
            self.assertTrue(os.path.isfile(self.installed(path)), path)

    def test_desktop_entry_and_metainfo_validate(self):
        entry = self.desktop_entry()
        self.assertEqual(entry["Name"], "GemLot")
        self.assertEqual(entry["Exec"], "/usr/games/qiro_desktop")
        self.assertEqual(entry["Icon"], IDENTIFIER)
        self.assertIn("Comment[ru]", entry)
        self.assertEqual(entry["Categories"], "Game;BoardGame;CardGame;")
        result = subprocess.run(["desktop-file-validate", self.installed(f"/usr/share/applications/{IDENTIFIER}.desktop")],
                                capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        result = subprocess.run(["appstreamcli", "validate", "--no-net",
                                 self.installed(f"/usr/share/metainfo/{IDENTIFIER}.metainfo.xml")],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_running_window_belongs_to_the_launcher(self):
        run = Program(self.installed("/usr/games/qiro_desktop"), self.home, display=self.display, bus=self.bus)
        self.addCleanup(run.stop)
        run.start()
        window = run.wait_for_window()
        wm_class = self.display.run("xprop", "-id", str(window), "WM_CLASS")
        self.assertIn(f'"{IDENTIFIER}", "{IDENTIFIER}"', wm_class)
        self.assertEqual(self.desktop_entry()["StartupWMClass"], IDENTIFIER)
        icon = self.display.run("xprop", "-id", str(window), "_NET_WM_ICON")
        self.assertIn("32 x 32", wait_until(lambda: icon, 5))


if __name__ == "__main__":
    unittest.main()
