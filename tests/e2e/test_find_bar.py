"""The find bar's matches as the user sees them: on a dark part of a page and on a light one,
the match the bar is on and the other matches stand out from the page and from each other, the
bar says which match of how many it is on, and Escape takes the highlights away and gives the
keys back to the page. The screen's own pixels are read, and kept as screenshots."""

import json
import unittest
from urllib.parse import unquote

from harness import ProgramTestCase, wait_until
from harness.site import start_site
from harness.window_report import start_reporting_program

DARK = (0x1B, 0x1D, 0x23)  # the site's dark pages
LIGHT = (0xFF, 0xFF, 0xFF)
WORD = "apple"
PER_COLUMN = 4

# Two columns, the dark one first in the page, each with the word four times among others;
# below the bar's corner. The page tells the server where every match is and where WebKit's
# selection (the match the bar is on) is, and which keys reach it.
PAGE = f"""<!DOCTYPE html><title>home</title>
<style>
  body {{ margin: 0; font: 32px sans-serif; display: flex; height: 100vh }}
  div {{ flex: 1; padding: 140px 40px 0; line-height: 2 }}
  #dark {{ background: rgb{DARK}; color: #c9ccd3 }}
  #light {{ background: rgb{LIGHT}; color: #202124 }}
</style>
<div id=dark>{" pear ".join([WORD] * PER_COLUMN)}</div>
<div id=light>{" plum ".join([WORD] * PER_COLUMN)}</div>
<script>
addEventListener('keydown', (e) => fetch('/key?' + encodeURIComponent(e.key)));
const boxes = [];
for (const node of [...document.querySelectorAll('div')].map((div) => div.firstChild)) {{
  for (let at = node.data.indexOf('{WORD}'); at >= 0; at = node.data.indexOf('{WORD}', at + 1)) {{
    const range = document.createRange();
    range.setStart(node, at);
    range.setEnd(node, at + {len(WORD)});
    const box = range.getBoundingClientRect();
    boxes.push([box.left, box.top, box.right, box.bottom].map(Math.round));
  }}
}}
fetch('/boxes?' + encodeURIComponent(JSON.stringify(boxes)));
let reports = 0;
document.addEventListener('selectionchange', () => {{
  const s = getSelection();
  if (!s.rangeCount || s.isCollapsed) return;
  const box = s.getRangeAt(0).getBoundingClientRect();
  fetch('/selection?' + ++reports + ':' + Math.round(box.left) + ',' + Math.round(box.top));
}});
</script>"""


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


def contrast(a, b):
    """The contrast ratio of two colours, 1 (the same) to 21 (black and white)."""
    lighter, darker = sorted((luminance(a), luminance(b)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


class FindBar(ProgramTestCase):
    def key(self, *keys):
        self.display.run("xdotool", "key", *keys)

    def requests(self, prefix):
        return [unquote(r.path.split("?", 1)[1]) for r in self.site.requests() if r.path.startswith(prefix + "?")]

    def selected_match(self, boxes):
        """Which match (from 0) WebKit's selection is on, by the page's latest report."""
        reports = [tuple(map(int, value.replace(":", ",").split(","))) for value in self.requests("/selection")]
        if not reports:
            return None
        _, left, top = max(reports)
        return next((i for i, box in enumerate(boxes) if (box[0], box[1]) == (left, top)), None)

    def match_colours(self, image, boxes):
        """Per match: the colour most of its box is drawn in (what highlights it), and the
        colour in the box that stands out most from that one (its letters)."""
        colours = []
        for left, top, right, bottom in boxes:
            counts = {}
            for y in range(top + 2, bottom - 2):
                for x in range(left + 2, right - 2):
                    pixel = image.pixel(x, y)
                    counts[pixel] = counts.get(pixel, 0) + 1
            ground = max(counts, key=counts.get)
            letters = max(counts, key=lambda pixel: contrast(pixel, ground))
            colours.append((ground, letters))
        return colours

    def on_screen(self, geometry):
        """The client area's pixels once the page is drawn there (both parts in their colours at
        the bottom corners): the web view may show the window's background for a frame."""
        image = self.grab_client(geometry)
        corners = image.pixel(20, geometry.height - 20), image.pixel(geometry.width - 20, geometry.height - 20)
        return image if corners == (DARK, LIGHT) else None

    def test_matches_stand_out_on_dark_and_light_pages(self):
        self.site = start_site(self, {"/": PAGE})
        run = start_reporting_program(self)
        window = run.wait_for_window()
        wait_until(lambda: run.title(window) == "home", 30, 0.05, "the site's page")
        boxes = json.loads(wait_until(lambda: self.requests("/boxes"), 20, 0.05, "the page's matches")[0])
        self.assertEqual(len(boxes), 2 * PER_COLUMN)
        pages = [DARK] * PER_COLUMN + [LIGHT] * PER_COLUMN
        geometry = run.geometry(window)
        self.display.activate(window)
        wait_until(lambda: self.on_screen(geometry), 30, 0.05, "the page drawn")

        self.key("ctrl+f")
        wait_until(lambda: "" in run.reported("find count"), 20, 0.05, "the find bar to open")
        self.display.run("xdotool", "type", "--delay", "50", WORD)
        # The bar on the first match of the dark part, the next one, then the first of the light part.
        for steps, current, shown in [(0, 0, "1 of 8"), (1, 1, "2 of 8"), (3, 4, "5 of 8")]:
            with self.subTest(shown=shown):
                if steps:
                    self.key(*["Return"] * steps)
                wait_until(lambda: self.selected_match(boxes) == current, 10, 0.05, f"WebKit at match {current}")
                wait_until(lambda: run.reported("find count")[-1:] == [shown], 10, 0.05, f"the count {shown!r}")

                seen = []

                def drawn():
                    image = self.on_screen(geometry)
                    if not image:
                        return None
                    seen[:] = colours = self.match_colours(image, boxes)
                    grounds = [ground for ground, _ in colours]
                    # Every match clearly off its page, the current one clearly off the others.
                    if any(distance(ground, page) < 150 for ground, page in zip(grounds, pages)):
                        return None
                    if any(distance(ground, grounds[current]) < 100 for i, ground in enumerate(grounds) if i != current):
                        return None
                    return colours
                wait_until(drawn, 10, 0.05, f"every match highlighted, match {current} apart (drawn as {seen})")
                self.screenshot(f"at-{current + 1}-of-8")
                for i, (ground, letters) in enumerate(seen):
                    self.assertGreaterEqual(contrast(letters, ground), 4.5, f"the letters of match {i}: {seen}")

        # Escape: the bar closes, the highlights go (the match it was on stays the page's
        # selection, as a selection), and the page has the next key.
        self.key("Escape", "x")
        wait_until(lambda: "x" in self.requests("/key"), 20, 0.05, "the page to have the key after Escape")
        self.assertNotIn("a", self.requests("/key"), "the page had keys typed into the find bar")

        def unmarked():
            image = self.on_screen(geometry)
            grounds = [ground for ground, _ in self.match_colours(image, boxes)] if image else []
            return grounds and all(ground == page for i, (ground, page) in enumerate(zip(grounds, pages)) if i != 4)
        wait_until(unmarked, 10, 0.05, "the highlights to go")
        self.screenshot("closed")


if __name__ == "__main__":
    unittest.main()
