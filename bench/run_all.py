"""All the benchmarks in one run, side by side with what a user would pick instead.

    python3 bench/run_all.py BUILD_DIR [--https-build DIR] [--rounds 9] [--roads loopback,50ms,https]
                             [--also LABEL=BUILD_DIR[,VAR=VALUE...]] [--also-bare LABEL=VAR=VALUE[,...]]
                             [--no-chromium] [--no-micro] [--json FILE]

BUILD_DIR is a test build (make test's build/test): its program has the site on loopback over
http, where this script serves a page standing in for the site; the https road takes a second
build whose site address is https on loopback (make bench builds it). Three roads:

- loopback: the site answers at once;
- 50ms: every packet to and from the site waits 25 ms each way (bench/latency/);
- https: the site over TLS at the same 50 ms round trip, with a certificate authority made for
  the run (bench/tls/).

On each road the contenders take turns, round after round, each round in another order, so the
machine's load falls on all alike; each contender keeps one home, warmed by a start that is not
counted. Everything runs in network and mount namespaces of its own. Prints, per road, medians
with their spread (quartiles) and the ratio of ours to each other contender, taken round by
round.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from urllib.parse import urlsplit

HERE = os.path.dirname(os.path.abspath(__file__))
for folder in ("startup", "latency", "tls", "frames"):
    sys.path.insert(0, os.path.join(HERE, folder))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from harness import Display, SessionBus, SiteServer  # noqa: E402

import contenders  # noqa: E402
from delay import SiteDelay  # noqa: E402
from frame_rates import frames_run  # noqa: E402
from pages import PAGES as FRAME_PAGES  # noqa: E402
from scenarios import SITE_PAGES, site_run  # noqa: E402
from test_ca import TestAuthority  # noqa: E402

INSIDE = "QIRO_BENCH_IN_NAMESPACE"
ROADS = {"loopback": (False, 0), "50ms": (False, 50), "https": (True, 50)}


def reenter_in_namespace():
    """Network namespace: nobody else sees the site or its delay. Mount namespace: the run's
    certificate authority is trusted here only."""
    if os.environ.get(INSIDE):
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
        return True
    namespaces = ["unshare", "--user", "--map-root-user", "--net", "--mount"]
    if subprocess.run([*namespaces, "true"], capture_output=True).returncode != 0:
        print("note: no private namespaces here: only the loopback road, and its port must be free", file=sys.stderr)
        return False
    env = dict(os.environ, **{INSIDE: "1"})
    sys.exit(subprocess.call([*namespaces, sys.executable, *sys.argv], env=env))


def site_address(build_dir):
    cache = open(os.path.join(build_dir, "CMakeCache.txt")).read()
    url = next(line.split("=", 1)[1] for line in cache.splitlines() if line.startswith("QIRO_SITE_URL:"))
    parts = urlsplit(url)
    return url, parts.hostname, parts.port


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0], values[0]
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, q2, q3


def measure(road, rounds, field, one_run):
    """Every contender's samples, and ours / theirs per round for each metric."""
    homes = {c.name: tempfile.mkdtemp(prefix="qiro-bench-") for c in field}
    samples = {c.name: [] for c in field}
    try:
        for contender in field:
            one_run(contender, homes[contender.name])  # warm-up
        for i in range(rounds):
            order = field[i % len(field):] + field[:i % len(field)]
            for contender in order:
                samples[contender.name].append(one_run(contender, homes[contender.name]))
            print(f"  {road}: round {i + 1} of {rounds}", file=sys.stderr)
    finally:
        for home in homes.values():
            shutil.rmtree(home, ignore_errors=True)
    return samples


def summary(samples):
    names = list(samples)
    ours = samples[names[0]]
    out = {}
    for metric in ours[0]:
        row = {}
        for name in names:
            row[name] = quartiles([s[metric] for s in samples[name]])
        for name in names[1:]:
            ratios = [a[metric] / b[metric] for a, b in zip(ours, samples[name]) if b[metric]]
            row["ratio " + name] = quartiles(ratios)
        out[metric] = row
    return out


def print_road(road, title, table):
    print(f"\n{road}: {title}")
    for metric, row in table.items():
        print(f"  {metric}")
        for name, (q1, q2, q3) in row.items():
            digits = 3 if name.startswith("ratio") else 1
            print(f"    {name:34} {q2:9.{digits}f}   [{q1:.{digits}f} – {q3:.{digits}f}]")
    print("  (median [first – third quartile]; ratio = ours / the other, per round: below 1 means ours is "
          "faster or smaller)")


def markdown_table(results):
    """The start-up figures as README's table: medians [quartiles], ratios per round."""
    units = {"(ms)": "ms", "(MiB)": "MiB"}
    names = list(next(iter(results.values())))
    others = names[1:]
    header = "| road | measure | " + " | ".join(
        [names[0]] + [f"{n} | ours / {n}" for n in others]) + " |"
    lines = [header, "|---|---|" + "---:|" * (1 + 2 * len(others))]
    for road, samples in results.items():
        for metric, row in summary(samples).items():
            label, unit = metric.rsplit(" (", 1)
            unit = unit.rstrip(")")
            cells = []
            for name in names:
                q1, q2, q3 = row[name]
                cells.append(f"{q2:.0f} {unit} [{q1:.0f}–{q3:.0f}]")
                if name != names[0]:
                    ratio = row.get("ratio " + name)
                    cells.append(f"{ratio[1]:.2f} [{ratio[0]:.2f}–{ratio[2]:.2f}]" if ratio else "")
            lines.append(f"| {road} | {label} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def parse_also(also, default_build, also_bare, build_dir):
    """--also LABEL=BUILD_DIR[,VAR=VALUE...]: another build of the program, or the same one
    (BUILD_DIR left empty) with libraries' variables, as one more contender. --also-bare
    LABEL=VAR=VALUE[,VAR=VALUE...]: the bare window with libraries' variables."""
    extra = []
    for option in also:
        label, rest = option.split("=", 1)
        build, *assignments = rest.split(",")
        env = dict(a.split("=", 1) for a in assignments)
        extra.append(contenders.ours(os.path.abspath(build or default_build), label, env))
    for option in also_bare:
        label, rest = option.split("=", 1)
        extra.append(contenders.bare_window(build_dir, label, dict(a.split("=", 1) for a in rest.split(","))))
    return extra


def frame_rates(build_dir, rounds, display, bus, extra):
    """The program with WebKit's DMA-BUF renderer and without, on a games site's two kinds of page."""
    url, host, port = site_address(build_dir)
    field = [*extra,
             contenders.ours(build_dir, "qiro_desktop, DMA-BUF renderer on", {"WEBKIT_DISABLE_DMABUF_RENDERER": "0"}),
             contenders.ours(build_dir, "qiro_desktop, DMA-BUF renderer off", {"WEBKIT_DISABLE_DMABUF_RENDERER": "1"})]
    results = {}
    for page, html in FRAME_PAGES.items():
        site = SiteServer(host, port, {"/": html, "/frames": (204, "text/plain", b"")}).start()
        try:
            results[page] = measure(page, rounds, field, lambda c, home: frames_run(c, url, home, display, bus, site))
        finally:
            site.stop()
    return results


def print_frames(results):
    for page, samples in results.items():
        print(f"\n{page} (frames per second, median [first – third quartile])")
        for name, runs in samples.items():
            cells = "   ".join(f"{metric}: {quartiles([r[metric] for r in runs])[1]:5.1f} "
                               f"[{quartiles([r[metric] for r in runs])[0]:.1f} – {quartiles([r[metric] for r in runs])[2]:.1f}]"
                               for metric in runs[0])
            print(f"  {name:40} {cells}")


def micro_benchmarks(build_dir):
    print("\nURL parsing, ns per URL (qiro_url vs Node's new URL()):")
    subprocess.run([sys.executable, os.path.join(HERE, "url", "compare.py"), "--build-dir", build_dir], check=False)
    print("\nclassify, per call (goal: under 1 us):")
    subprocess.run([os.path.join(build_dir, "bench", "bench_classify"), "--benchmark_repetitions=5",
                    "--benchmark_report_aggregates_only=true"], check=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--https-build", help="a build of the program whose site is https on loopback")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--settle", type=float, default=2.0, help="s on the site before memory is read")
    parser.add_argument("--roads", default=",".join(ROADS))
    parser.add_argument("--also", action="append", default=[])
    parser.add_argument("--also-bare", action="append", default=[])
    parser.add_argument("--no-chromium", action="store_true")
    parser.add_argument("--no-micro", action="store_true")
    parser.add_argument("--json", help="write every sample here")
    parser.add_argument("--markdown", action="store_true", help="also print the table as README has it")
    parser.add_argument("--frame-rounds", type=int, default=5, help="rounds of the frame rates; 0: none")
    options = parser.parse_args()
    build_dir = os.path.abspath(options.build_dir)
    https_build = os.path.abspath(options.https_build) if options.https_build else None
    roads = [r for r in options.roads.split(",") if r]
    chromium = None if options.no_chromium else contenders.ensure_chromium()
    if not reenter_in_namespace():
        roads = [r for r in roads if r == "loopback"]
    if "https" in roads and not https_build:
        print("note: no --https-build, so no https road", file=sys.stderr)
        roads.remove("https")

    work = tempfile.mkdtemp(prefix="qiro-bench-run-")
    authority = None
    if "https" in roads:
        authority = TestAuthority(work, site_address(https_build)[1])
        authority.trust_in_this_namespace()

    display, bus = Display().start(), SessionBus().start()
    results, notes = {}, {}
    try:
        for road in roads:
            tls, round_trip = ROADS[road]
            program_build = https_build if tls else build_dir
            url, host, port = site_address(program_build)
            field = [contenders.ours(program_build), contenders.bare_window(build_dir)]
            field += parse_also(options.also, program_build, options.also_bare, build_dir)
            if chromium:
                field.append(contenders.chromium_app(chromium, authority.spki_sha256() if tls else None))
            site = SiteServer(host, port, SITE_PAGES, tls=authority.server_context() if tls else None).start()
            try:
                delay = SiteDelay(os.path.join(build_dir, "bench", "delay_queue"), port, round_trip) \
                    if round_trip else None
                if delay:
                    delay.__enter__()
                try:
                    if delay:
                        notes[road] = f"TCP connect to the site measured at {delay.measured_round_trip_ms(host):.1f} ms"
                    samples = measure(road, options.rounds, field,
                                      lambda c, home: site_run(c, url, home, display, bus, site, options.settle))
                finally:
                    if delay:
                        delay.__exit__(None, None, None)
            finally:
                site.stop()
            results[road] = samples
            print_road(road, notes.get(road, "no added delay"), summary(samples))
        frames = frame_rates(build_dir, options.frame_rounds, display, bus, parse_also(options.also, build_dir, [], build_dir)) \
            if options.frame_rounds else {}
    finally:
        bus.stop()
        display.stop()
        shutil.rmtree(work, ignore_errors=True)

    print(f"\n{options.rounds} rounds per road; one Xvfb, software rendering")
    for road, samples in results.items():
        print_road(road, notes.get(road, "no added delay"), summary(samples))
    print_frames(frames)
    if options.markdown and results:
        print("\n" + markdown_table(results))
    if options.json:
        with open(options.json, "w") as f:
            json.dump({"notes": notes, "samples": results, "frames": frames}, f, indent=1)
    if not options.no_micro:
        micro_benchmarks(build_dir)


if __name__ == "__main__":
    main()
