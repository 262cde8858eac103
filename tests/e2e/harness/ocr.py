"""Reading text off the screen the way a person would, with tesseract."""

import os
import subprocess
import tempfile

# How much a rectangle is scaled up before it is read.
SCALE = 3


def _prepared(display_name, left, top, width, height, light_text, work):
    """A screen rectangle as tesseract reads it best (_prepared_image)."""
    env = {"DISPLAY": display_name, "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    shot = os.path.join(work, "shot.png")
    subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}", "+repage", shot],
                   env=env, check=True, timeout=30, capture_output=True)
    return _prepared_image(shot, [], light_text, work)


def _prepared_image(shot, crop, light_text, work):
    """An image (its rectangle `crop`, if given, as convert's options) as tesseract reads it
    best: scaled up 3x and thresholded, small light-on-dark text (what it reads worst) made dark
    first."""
    prepared = os.path.join(work, "prepared.png")
    negate = ["-negate"] if light_text else []
    subprocess.run(["convert", shot, *crop, "-colorspace", "Gray", "-resize", f"{SCALE * 100}%", *negate,
                    "-threshold", "55%", prepared], check=True, timeout=30, capture_output=True)
    return prepared


def _tesseract(prepared, languages, *output):
    # One thread: tesseract's OpenMP threads wait for each other by spinning, and on a busy
    # machine a read that takes a fifth of a second alone then takes a minute.
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "OMP_THREAD_LIMIT": "1"}
    result = subprocess.run(["tesseract", prepared, "-", "-l", languages, "--psm", "6", *output],
                            capture_output=True, text=True, timeout=60, env=env)
    return result.stdout


def read_text(display_name, left, top, width, height, languages="rus+eng", light_text=True):
    """The text tesseract reads in a screen rectangle."""
    with tempfile.TemporaryDirectory() as work:
        return _tesseract(_prepared(display_name, left, top, width, height, light_text, work), languages)


def read_text_in_file(path, left, top, width, height, languages="rus+eng", light_text=True):
    """The text tesseract reads in a rectangle of a saved screenshot: what the screen showed
    when it was taken, for what stays on it only for a moment."""
    with tempfile.TemporaryDirectory() as work:
        crop = ["-crop", f"{width}x{height}+{left}+{top}", "+repage"]
        return _tesseract(_prepared_image(path, crop, light_text, work), languages)


def find_words(display_name, left, top, width, height, languages="rus+eng", light_text=True):
    """The words tesseract reads in a screen rectangle, each as (text, x, y) with the screen
    position of its centre: where a person would click it."""
    with tempfile.TemporaryDirectory() as work:
        tsv = _tesseract(_prepared(display_name, left, top, width, height, light_text, work), languages, "tsv")
    words = []
    for row in tsv.splitlines()[1:]:
        cells = row.split("\t")
        if len(cells) < 12 or not cells[11].strip():
            continue
        x, y, w, h = (int(v) for v in cells[6:10])
        words.append((cells[11].strip(), left + (x + w // 2) // SCALE, top + (y + h // 2) // SCALE))
    return words
