"""The site's sound: it plays without a first click, Ctrl+M turns it off and on (WebKit's own
mute of the web view, which the page cannot see) and the choice comes back at the next start;
a short dark note over the page says which, and full screen says for a moment how to leave it.

What WebKit has muted, and the window's note, come from the reporting program. A key the window
leaves to the page is shown by a later key the page reports ("x"), as in test_window_keys."""

import io
import json
import math
import os
import struct
import unittest
import wave
from urllib.parse import unquote

from harness import ProgramTestCase, wait_until
from harness.locales import locale_env
from harness.site import start_site
from harness.window_report import note_box, start_reporting_program
from harness.windows import window_states

FULLSCREEN = "_NET_WM_STATE_FULLSCREEN"
LEAVE_FULLSCREEN = {"en": "Press Esc to leave full screen", "ru": "Нажмите Esc, чтобы выйти из полноэкранного режима"}
SOUND_OFF = {"en": "Sound off", "ru": "Звук выключен"}
SOUND_ON = {"en": "Sound on", "ru": "Звук включён"}


def tone_wav(seconds=1.0, rate=22050, pitch=440):
    """A short sine tone, loud enough to be sound."""
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * pitch * i / rate)))
                               for i in range(int(seconds * rate))))
    return out.getvalue()


# The tone plays as the page opens; the page says when it started (and whether it is paused
# then) and once it has played a quarter of a second. A button in the middle asks for full
# screen; every key and resize is reported.
SOUND_PAGE = """<!DOCTYPE html><title>sound</title>
<style>body { background: #eee; margin: 0 }</style>
<audio id=tone src="/tone.wav" autoplay loop></audio>
<button id=full style="position:fixed;left:400px;top:300px;width:400px;height:200px">full screen</button>
<script>
const tone = document.getElementById("tone");
const report = (event) => fetch("/report/audio?" + encodeURIComponent(JSON.stringify(
  { event, paused: tone.paused, muted: tone.muted, time: tone.currentTime })));
tone.addEventListener("playing", () => report("playing"), { once: true });
const played = () => {
  if (tone.currentTime < 0.25) return;
  tone.removeEventListener("timeupdate", played);
  report("played");
};
tone.addEventListener("timeupdate", played);
document.getElementById("full").addEventListener("click", () => document.documentElement.requestFullscreen());
addEventListener("resize", () => fetch("/resize"));
addEventListener("keydown", (e) => {
  if (KEPT.includes((e.ctrlKey ? "ctrl+" : "") + e.key)) e.preventDefault();
  fetch("/key?" + encodeURIComponent(e.key));
});
</script>"""


def sound_page(kept_keys=()):
    return SOUND_PAGE.replace("KEPT", json.dumps(list(kept_keys)))


PAGE_COLOUR = (0xEE, 0xEE, 0xEE)


class Sound(ProgramTestCase):
    def start(self, kept_keys=(), lang=None):
        if not getattr(self, "site", None):
            self.site = start_site(self, {"/": sound_page(kept_keys), "/tone.wav": (200, "audio/wav", tone_wav()),
                                          "/report/audio": (204, "text/plain", b""),
                                          "/resize": (204, "text/plain", b""), "/key": (204, "text/plain", b"")})
        env = locale_env("ru_RU.UTF-8") if lang == "ru" else None
        run = start_reporting_program(self, extra_env=env)
        window = run.wait_for_window()
        wait_until(lambda: run.title(window) == "sound", 30, 0.05, "the site's page")
        # On screen too: the note is looked for over the page's colour, not the window's.
        g = run.geometry(window)
        wait_until(lambda: self.grab_client_rows(g, 0, 1).pixel(g.width // 2, 0) == PAGE_COLOUR, 30, 0.05,
                   "the site's page on screen")
        self.display.activate(window)
        return run, window

    def audio(self, event, after=0):
        """The page's report of `event`, the first after the `after` reports of it before."""
        return wait_until(lambda: len(found := [r for r in self.site.reports("audio") if r["event"] == event]) > after
                          and found[after], 30, 0.05, f"the page's {event!r} report")

    def key(self, *keys):
        self.display.run("xdotool", "key", *keys)

    def keys_seen(self):
        return [unquote(r.path.split("?", 1)[1]) for r in self.site.requests() if r.path.startswith("/key?")]

    def sentinel(self):
        count = self.keys_seen().count("x")
        self.key("x")
        wait_until(lambda: self.keys_seen().count("x") > count, 20, 0.05, "the page to have the sentinel key")

    def wait_for_note(self, run, text, count=1):
        """Waits until the note has shown `text` `count` times."""
        wait_until(lambda: run.reported("note").count(text) >= count, 20, 0.05, f"the note {text!r}")

    def wait_for_note_gone(self, run, count=1):
        wait_until(lambda: run.reported("note").count("gone") >= count, 20, 0.05, "the note to go")

    def wait_for_fullscreen(self, window, on):
        wait_until(lambda: (FULLSCREEN in window_states(self.display, window)) == on, 10, 0.05,
                   "the window to " + ("enter" if on else "leave") + " full screen")

    def close(self, run, window):
        self.display.run("wmctrl", "-i", "-c", str(window))
        self.assertEqual(run.wait(20), 0)

    def settings(self):
        with open(os.path.join(self.home, ".config", "com.qiro.desktop", ".settings.json")) as f:
            return json.load(f)

    def test_the_sites_sound_plays_without_a_click(self):
        run, window = self.start()
        playing = self.audio("playing")
        self.assertFalse(playing["paused"], playing)
        self.assertFalse(playing["muted"], playing)
        self.assertGreaterEqual(self.audio("played")["time"], 0.25)
        # And WebKit counts the page as one that plays sound.
        run.wait_for_report("playing audio", lambda value: value == "1")

    def test_ctrl_m_turns_the_sound_off_and_on_and_the_choice_comes_back_at_the_next_start(self):
        run, window = self.start()
        self.audio("playing")
        self.assertEqual(run.reported("muted"), ["0"])
        self.key("ctrl+m")
        run.wait_for_report("muted", lambda value: value == "1")
        self.wait_for_note(run, SOUND_OFF["en"])
        box = wait_until(lambda: note_box(self, run, window), 10, 0.05, "a dark note at the top of the page")
        self.screenshot("sound-off")
        width = run.geometry(window).width
        self.assertLess(box[2] - box[0], width // 2, box)
        self.assertAlmostEqual((box[0] + box[2]) / 2, width / 2, delta=4)
        # It goes by itself, and the page kept its size and its sound all along.
        self.wait_for_note_gone(run)
        wait_until(lambda: note_box(self, run, window) is None, 10, 0.05, "the note to leave the screen")
        self.sentinel()
        self.assertEqual(self.site.requests("/resize"), [])
        self.close(run, window)
        self.assertEqual(self.settings(), {"muted": True})

        # The next start is silent before its first page plays anything; the page does not see it.
        run, window = self.start()
        self.assertEqual(run.reported("muted")[0], "1")
        playing = self.audio("playing", after=1)
        self.assertFalse(playing["paused"], playing)
        self.assertFalse(playing["muted"], playing)
        self.key("ctrl+m")
        run.wait_for_report("muted", lambda value: value == "0")
        self.wait_for_note(run, SOUND_ON["en"])
        self.close(run, window)
        self.assertEqual(self.settings(), {"muted": False})

    def test_a_page_that_takes_ctrl_m_keeps_it(self):
        run, window = self.start(kept_keys=["ctrl+m"])
        self.key("ctrl+m")
        self.sentinel()
        self.assertIn("m", self.keys_seen())
        self.assertEqual(run.reported("muted"), ["0"])
        self.assertEqual(run.reported("note"), [])

    def test_full_screen_says_for_a_moment_that_escape_leaves_it(self):
        g = None

        def click_the_button():
            self.display.run("xdotool", "mousemove", str(g.x + 600), str(g.y + 400), "click", "1")

        cases = {"F11": lambda: self.key("F11"), "the page's request": click_the_button}
        for number, (name, enter) in enumerate(cases.items(), start=1):
            with self.subTest(name):
                run, window = self.start()
                g = run.geometry(window)
                enter()
                self.wait_for_fullscreen(window, True)
                self.wait_for_note(run, LEAVE_FULLSCREEN["en"])
                self.screenshot(f"full-screen-note-{number}")
                # Gone by itself, the window still full screen.
                self.wait_for_note_gone(run)
                self.assertIn(FULLSCREEN, window_states(self.display, window))
                # What it says is so.
                self.key("Escape")
                self.wait_for_fullscreen(window, False)
                self.close(run, window)

    def test_leaving_full_screen_takes_the_note_away(self):
        run, window = self.start()
        self.key("F11")
        self.wait_for_fullscreen(window, True)
        self.wait_for_note(run, LEAVE_FULLSCREEN["en"])
        self.key("F11")
        self.wait_for_fullscreen(window, False)
        # The window hears of the full screen's end before the key that follows: a note still
        # there would take the new words without going first.
        self.key("ctrl+m")
        self.wait_for_note(run, SOUND_OFF["en"])
        self.assertEqual(run.reported("note"), [LEAVE_FULLSCREEN["en"], "gone", SOUND_OFF["en"]])

    def test_the_notes_speak_russian_on_a_russian_system(self):
        run, window = self.start(lang="ru")
        for keys, text in [("ctrl+m", SOUND_OFF["ru"]), ("ctrl+m", SOUND_ON["ru"]), ("F11", LEAVE_FULLSCREEN["ru"])]:
            with self.subTest(text):
                self.key(keys)
                self.wait_for_note(run, text)


if __name__ == "__main__":
    unittest.main()
