"""Reading text off the screen the way a person would, with tesseract."""

import os
import subprocess
import tempfile


def read_text(display_name, left, top, width, height, languages="rus+eng", light_text=True):
    """The text tesseract reads in a screen rectangle (scaled up 3x and thresholded first:
    small light-on-dark text is what it reads worst, so light text is made dark first)."""
    env = {"DISPLAY": display_name, "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    with tempfile.TemporaryDirectory() as work:
        shot, prepared = os.path.join(work, "shot.png"), os.path.join(work, "prepared.png")
        subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}", "+repage", shot],
                       env=env, check=True, timeout=30, capture_output=True)
        negate = ["-negate"] if light_text else []
        subprocess.run(["convert", shot, "-colorspace", "Gray", "-resize", "300%", *negate, "-threshold", "55%",
                        prepared], check=True, timeout=30, capture_output=True)
        # One thread: tesseract's OpenMP threads wait for each other by spinning, and on a busy
        # machine a read that takes a fifth of a second alone then takes a minute.
        result = subprocess.run(["tesseract", prepared, "-", "-l", languages, "--psm", "6"], capture_output=True,
                                text=True, timeout=60, env=dict(env, OMP_THREAD_LIMIT="1"))
    return result.stdout
