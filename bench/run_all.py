"""All the benchmarks in one run, side by side with what a user would pick instead.

    python3 bench/run_all.py BUILD_DIR [--runs 5] [--no-chromium] [--no-micro]

BUILD_DIR is a test build (make test's build/test): its program has the site on loopback,
where this script serves a page standing in for the site. The start-up runs alternate between
the contenders on one Xvfb with openbox and a private session bus; each contender keeps one
home, warmed by a run that is not counted. Everything runs in a network namespace of its own
when the system allows it, so nothing else on the machine sees the loopback site.
Prints medians and the ratio of each to ours.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "startup"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from harness import Display, SessionBus, SiteServer  # noqa: E402

import contenders  # noqa: E402
from scenarios import SITE_PAGE, site_run, splash_run  # noqa: E402

INSIDE = "QIRO_BENCH_IN_NAMESPACE"


def reenter_in_namespace():
    if os.environ.get(INSIDE):
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
        return
    probe = subprocess.run(["unshare", "--user", "--map-root-user", "--net", "true"], capture_output=True)
    if probe.returncode != 0:
        print("note: no private network namespace here; the loopback site port must be free", file=sys.stderr)
        return
    env = dict(os.environ, **{INSIDE: "1"})
    sys.exit(subprocess.call(["unshare", "--user", "--map-root-user", "--net", sys.executable, *sys.argv], env=env))


def site_address(build_dir):
    cache = open(os.path.join(build_dir, "CMakeCache.txt")).read()
    url = next(line.split("=", 1)[1] for line in cache.splitlines() if line.startswith("QIRO_SITE_URL:"))
    from urllib.parse import urlsplit
    parts = urlsplit(url)
    return url, parts.hostname, parts.port


def measure(label, runs, contenders_by_name, one_run):
    """Medians per contender of every metric `one_run` reports."""
    homes = {name: tempfile.mkdtemp(prefix="qiro-bench-") for name in contenders_by_name}
    samples = {name: [] for name in contenders_by_name}
    try:
        for name, command in contenders_by_name.items():
            one_run(command, homes[name])  # warm-up
        for i in range(runs):
            for name, command in contenders_by_name.items():
                samples[name].append(one_run(command, homes[name]))
            print(f"  {label}: run {i + 1} of {runs}", file=sys.stderr)
    finally:
        for home in homes.values():
            shutil.rmtree(home, ignore_errors=True)
    return {name: {metric: statistics.median(s[metric] for s in runs_) for metric in runs_[0]}
            for name, runs_ in samples.items()}


def print_table(title, medians):
    names = list(medians)
    metrics = list(medians[names[0]])
    print(f"\n{title}")
    header = f"{'':34}" + "".join(f"{n:>22}" for n in names) + "".join(f"{'ratio ' + n:>30}" for n in names[1:])
    print(header)
    for metric in metrics:
        ours = medians[names[0]][metric]
        row = f"{metric:34}" + "".join(f"{medians[n][metric]:22.1f}" for n in names)
        row += "".join(f"{(ours / medians[n][metric] if medians[n][metric] else float('nan')):30.3f}" for n in names[1:])
        print(row)
    print(f"(ratio = ours / the other: below 1 means ours is faster or smaller)")


def micro_benchmarks(build_dir):
    print("\nURL parsing, ns per URL (qiro_url vs Node's new URL()):")
    subprocess.run([sys.executable, os.path.join(HERE, "url", "compare.py"), "--build-dir", build_dir], check=False)
    print("\nclassify, per call (goal: under 1 us):")
    subprocess.run([os.path.join(build_dir, "bench", "bench_classify"), "--benchmark_repetitions=5",
                    "--benchmark_report_aggregates_only=true"], check=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--no-chromium", action="store_true")
    parser.add_argument("--no-micro", action="store_true")
    options = parser.parse_args()
    build_dir = os.path.abspath(options.build_dir)
    chromium = None if options.no_chromium else contenders.ensure_chromium()
    reenter_in_namespace()

    url, host, port = site_address(build_dir)
    splash_file = "file://" + os.path.abspath(os.path.join(HERE, "..", "src", "index.html"))
    display, bus = Display().start(), SessionBus().start()
    site = SiteServer(host, port, {"/": SITE_PAGE, "/loaded": (204, "text/plain", b"")}).start()
    try:
        # The splash road runs with the site away, so the program stays on its splash page.
        site.stop()
        ours = {"qiro_desktop": contenders.ours(build_dir), "no sandbox": contenders.ours_without_sandbox(build_dir)}
        splash = measure("splash", options.runs, dict(ours, **{"bare window": contenders.bare_window(build_dir)}),
                         lambda command, home: splash_run(command, splash_file, home, display, bus))
        site = SiteServer(host, port, {"/": SITE_PAGE, "/loaded": (204, "text/plain", b"")}).start()
        on_site = dict(ours, **{"bare window": contenders.bare_window(build_dir)})
        if chromium:
            on_site["chromium --app"] = contenders.chromium_app(chromium)
        site_medians = measure("site", options.runs, on_site,
                               lambda command, home: site_run(command, url, home, display, bus, site))
    finally:
        site.stop()
        bus.stop()
        display.stop()

    print(f"\nmedians of {options.runs} runs; one Xvfb, software rendering")
    print_table("Start-up to the splash page (the bare window loads the same page from a file)", splash)
    print_table("Start-up to the site on loopback (the others load the site directly)", site_medians)
    if not options.no_micro:
        micro_benchmarks(build_dir)


if __name__ == "__main__":
    main()
