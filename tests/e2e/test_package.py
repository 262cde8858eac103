"""The Debian package: what it installs, that the desktop tools accept it, and that the running
window is grouped under the launcher it installs."""

import configparser
import email.utils
import gzip
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from harness import Program, ProgramTestCase, wait_until
from harness.windows import icon_sizes
from harness.case import required_env

IDENTIFIER = "com.qiro.desktop"
# Every size the icon theme gets, and the window's icon list, as drawn in native/icons/.
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
PRODUCT = "GemLot"
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def language(text):
    """"ru" for a text in Cyrillic letters, "en" for one in Latin letters, "mixed" for both;
    None for a text of no letters. The product's name is the same in both."""
    letters = [c for c in text.replace(PRODUCT, "") if c.isalpha()]
    if not letters:
        return None
    cyrillic = sum("\u0400" <= c <= "\u04ff" for c in letters)
    if cyrillic == len(letters):
        return "ru"
    return "en" if cyrillic == 0 and all(c.isascii() for c in letters) else "mixed"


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
        # The sanitizer build packages an instrumented binary, built without Debian's flags.
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
            cls.hardened = "QIRO_DEBIAN_BUILD_FLAGS:BOOL=ON" in cache.read().splitlines()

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
        self.assertEqual(self.field("Description").splitlines()[0], "GemLot — board and card games online")
        depends = self.field("Depends")
        for library in ("libwebkit2gtk-4.1-0", "libgtk-3-0", "libicu72", "libbrotli1"):
            self.assertIn(library, depends)
        packages = [alternative.split()[0] for alternative in depends.split(", ")]
        for sandbox in ("bubblewrap", "xdg-dbus-proxy"):
            self.assertIn(sandbox, packages)
        # Only what the microphone needs is recommended; the rest is the user's choice.
        self.assertEqual(self.field("Recommends"), "gstreamer1.0-pulseaudio | gstreamer1.0-pipewire")
        self.assertEqual(self.field("Suggests"), "gstreamer1.0-alsa, gstreamer1.0-plugins-bad, gstreamer1.0-libav")

    def test_lintian_finds_nothing(self):
        if not self.hardened:
            self.skipTest("an instrumented build: lintian would rightly find it unhardened")
        result = subprocess.run(["lintian", "-EvIL", "+pedantic", self.deb], capture_output=True, text=True, timeout=300)
        # Lintian's notes on what it checks are not findings; its warning about running as
        # root is about the suite, not the package.
        findings = [line for line in (result.stdout + result.stderr).splitlines()
                    if not line.startswith("N:") and line != "running with root privileges is not recommended!"]
        self.assertEqual((result.returncode, findings), (0, []))

    def test_binary_is_hardened_and_stripped(self):
        if not self.hardened:
            self.skipTest("an instrumented build, made without Debian's flags")
        program = self.installed("/usr/games/qiro_desktop")
        report = subprocess.run(["hardening-check", program], capture_output=True, text=True, timeout=120).stdout
        for line in ("Position Independent Executable", "Stack protected", "Fortify Source functions",
                     "Read-only relocations", "Immediate binding"):
            self.assertRegex(report, rf"{line}: yes", report)
        # Control-flow protection needs every object linked to carry its mark, and Debian 12's
        # C library start files (crti.o, crtn.o, Scrt1.o) carry none: no Debian 12 program has it.
        self.assertEqual(subprocess.run(["hardening-check", "--quiet", "--nocfprotection", program],
                                        capture_output=True, text=True, timeout=120).returncode, 0, report)
        sections = subprocess.run(["readelf", "-S", "-W", program], capture_output=True, text=True, check=True).stdout
        for section in (".symtab", ".debug_info", ".comment", ".note "):
            self.assertNotIn(section, sections)

    def test_installed_files(self):
        program = self.installed("/usr/games/qiro_desktop")
        self.assertTrue(os.access(program, os.X_OK))
        # The command on every PATH is the same program, with its manual page.
        command = self.installed("/usr/bin/qiro-desktop")
        self.assertEqual(os.readlink(command), "../games/qiro_desktop")
        self.assertTrue(os.path.samefile(command, program))
        self.assertTrue(os.path.samefile(self.installed("/usr/share/man/man6/qiro-desktop.6.gz"),
                                         self.installed("/usr/share/man/man6/qiro_desktop.6.gz")))
        for size in ICON_SIZES:
            icon = self.installed(f"/usr/share/icons/hicolor/{size}x{size}/apps/{IDENTIFIER}.png")
            self.assertEqual(png_size(icon), (size, size), size)
        for path in (f"/usr/share/icons/hicolor/scalable/apps/{IDENTIFIER}.svg",
                     f"/usr/share/metainfo/{IDENTIFIER}.metainfo.xml",
                     "/usr/share/doc/qiro-desktop/copyright", "/usr/share/doc/qiro-desktop/changelog.gz",
                     "/usr/share/man/man6/qiro_desktop.6.gz", "/usr/share/lintian/overrides/qiro-desktop"):
            self.assertTrue(os.path.isfile(self.installed(path)), path)
        with gzip.open(self.installed("/usr/share/man/man6/qiro_desktop.6.gz"), "rt", encoding="utf-8") as page:
            manual = page.read()
        for named in ("qiro-desktop", "gtk-launch com.qiro.desktop.desktop", "$XDG_CACHE_HOME/com.qiro.desktop/"):
            self.assertIn(named, manual)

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
        metainfo = self.installed(f"/usr/share/metainfo/{IDENTIFIER}.metainfo.xml")
        for validator in (["appstreamcli", "validate", "--pedantic", "--no-net", "--no-color"],
                          ["appstream-util", "validate-relax", "--nonet"]):
            result = subprocess.run(validator + [metainfo], capture_output=True, text=True, timeout=120)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertNotRegex(result.stdout + result.stderr, r"(?m)^\s*[WEI]:", validator[0])

    def test_each_text_is_in_one_language_english_with_russian_translations(self):
        self.assertEqual(language(self.field("Description")), "en")

        entry = self.desktop_entry()
        # key: the language of the key as it is, and of its Russian translation
        for key, default, russian in [("Name", None, None), ("GenericName", "en", "ru"), ("Comment", "en", "ru"),
                                      ("Keywords", "en", "ru")]:
            with self.subTest(key=key):
                self.assertEqual(language(entry[key]), default, entry[key])
                self.assertEqual(language(entry[f"{key}[ru]"]), russian, entry[f"{key}[ru]"])
        self.assertEqual((entry["Name"], entry["Name[ru]"]), (PRODUCT, PRODUCT))
        # Russian is the one translation.
        self.assertEqual({re.fullmatch(r".+\[(.+)\]", key).group(1) for key in entry if key.endswith("]")}, {"ru"})

        component = ElementTree.parse(self.installed(f"/usr/share/metainfo/{IDENTIFIER}.metainfo.xml")).getroot()
        for path in ("summary", "description/p"):
            with self.subTest(path=path):
                languages = {}
                for element in component.findall(path):
                    text = " ".join(element.text.split())
                    languages.setdefault(element.get(XML_LANG), []).append(language(text))
                # The default is English, and its Russian translation is all Russian.
                self.assertEqual(set(languages), {None, "ru"}, languages)
                self.assertEqual(set(languages[None]), {"en"}, languages)
                self.assertEqual(set(languages["ru"]), {"ru"}, languages)
                self.assertEqual(len(languages[None]), len(languages["ru"]), languages)
        self.assertEqual(component.find("name").text, PRODUCT)

    def test_metainfo_names_this_release(self):
        component = ElementTree.parse(self.installed(f"/usr/share/metainfo/{IDENTIFIER}.metainfo.xml")).getroot()
        release = component.find("releases/release")
        self.assertEqual(release.get("version"), self.field("Version"))
        # The same day as the package's changelog entry for it.
        with gzip.open(self.installed("/usr/share/doc/qiro-desktop/changelog.gz"), "rt", encoding="utf-8") as log:
            signed = re.search(r"^ -- .+?  (.+)$", log.read(), re.M).group(1)
        self.assertEqual(release.get("date"), email.utils.parsedate_to_datetime(signed).date().isoformat())
        self.assertEqual(component.find("launchable").text, f"{IDENTIFIER}.desktop")
        self.assertEqual(sorted(binary.text for binary in component.findall("provides/binary")),
                         ["qiro-desktop", "qiro_desktop"])
        ratings = {attribute.get("id"): attribute.text
                   for attribute in component.findall("content_rating/content_attribute")}
        for chat in ("social-chat", "social-audio"):
            self.assertIn(ratings.get(chat), ("moderate", "intense"), chat)

    def test_running_window_belongs_to_the_launcher(self):
        run = Program(self.installed("/usr/games/qiro_desktop"), self.home, display=self.display, bus=self.bus)
        self.addCleanup(run.stop)
        run.start()
        window = run.wait_for_window()
        wm_class = self.display.run("xprop", "-id", str(window), "WM_CLASS")
        self.assertIn(f'"{IDENTIFIER}", "{IDENTIFIER}"', wm_class)
        self.assertEqual(self.desktop_entry()["StartupWMClass"], IDENTIFIER)

        # The installed program offers the window manager every size the package installs.
        self.assertEqual(wait_until(lambda: icon_sizes(self.display, window), 5, 0.05, "the window's icons"),
                         list(ICON_SIZES))


if __name__ == "__main__":
    unittest.main()
