"""Time from exec to the splash page on screen, and memory, for the program and a bare window.

    python3 bench/startup/measure.py BUILD_DIR [--runs 5]

Both programs run alternately on one Xvfb with openbox. "On screen" is the moment the logo's
accent colour appears in the window (polled straight from the X server every few ms). Memory
is the proportional set size (PSS) of the program and all its WebKit processes, three seconds
after that. Each program has its own home, warmed by one run that is not counted.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from harness import Display, Program, grab, wait_until  # noqa: E402
from harness.windows import geometry  # noqa: E402

ACCENT = bytes((0x5F, 0x4C, 0xFE))


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    tree, todo = [], [pid]
    while todo:
        current = todo.pop()
        tree.append(current)
        todo.extend(children.get(current, []))
    return tree


def pss_kib(pid):
    total = 0
    for member in descendants(pid):
        try:
            with open(f"/proc/{member}/smaps_rollup") as f:
                total += sum(int(line.split()[1]) for line in f if line.startswith("Pss:"))
        except OSError:
            pass
    return total


def accent_visible(display, g):
    image = grab(display.name, g.x + g.width // 2 - 200, g.y + g.height // 2 - 100, 400, 200)
    raw = image._rgb
    at = raw.find(ACCENT)
    while at != -1:
        if at % 3 == 0:
            return True
        at = raw.find(ACCENT, at + 1)
    return False


def one_run(display, executable, args, home):
    run = Program(executable, home, display=display, args=args)
    started = time.monotonic()
    run.start()
    try:
        window = run.wait_for_window(30)
        g = geometry(display, window)
        wait_until(lambda: accent_visible(display, g), 30, 0.002, "the splash logo")
        shown = time.monotonic() - started
        time.sleep(3)
        memory = pss_kib(run.pid)
    finally:
        run.stop()
    return shown * 1000, memory / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    options.build_dir = os.path.abspath(options.build_dir)

    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    contenders = {
        "qiro_desktop": (os.path.join(options.build_dir, "native", "qiro_desktop"), []),
        "bare WebKitGTK window": (os.path.join(options.build_dir, "bench", "bare_webview"),
                                  ["file://" + os.path.join(root, "src", "index.html")]),
    }
    display = Display().start()
    homes = {name: tempfile.mkdtemp(prefix="qiro-bench-") for name in contenders}
    results = {name: [] for name in contenders}
    try:
        for name, (executable, args) in contenders.items():
            one_run(display, executable, args, homes[name])  # warm-up, not counted
        for _ in range(options.runs):
            for name, (executable, args) in contenders.items():
                results[name].append(one_run(display, executable, args, homes[name]))
    finally:
        display.stop()
        for home in homes.values():
            shutil.rmtree(home, ignore_errors=True)

    ours, bare = (results[name] for name in contenders)
    rows = [("exec to splash on screen (ms)", 0), ("memory, PSS of all processes (MiB)", 1)]
    print(f"medians of {options.runs} runs, one Xvfb, software rendering")
    print(f"{'':38} {'qiro_desktop':>14} {'bare window':>14} {'ratio':>7}")
    for label, index in rows:
        a = statistics.median(r[index] for r in ours)
        b = statistics.median(r[index] for r in bare)
        print(f"{label:38} {a:14.1f} {b:14.1f} {a / b:7.3f}")


if __name__ == "__main__":
    main()
