#!/usr/bin/env python3
"""Time per URL of qiro_url against Node's `new URL()`, on the same lists, in one run.

    bench/url/compare.py [--build-dir build/url] [--wpt-dir DIR] [--node node]

The lists are bench/url/urls.txt ("site") and the urltestdata.json inputs without a base URL,
when the web-platform-tests data is there: all ("wpt") and those that parse ("wpt-valid"; Node
throws for the others, which costs it far more than the parsing). Needs a built
bench_url_parse; uses only the Python standard library.
"""

import argparse
import json
import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def wpt_dir_from_cache(build_dir):
    """QIRO_WPT_URL_DIR as the build was configured, or None."""
    cache = build_dir / "CMakeCache.txt"
    if not cache.is_file():
        return None
    match = re.search(r"^QIRO_WPT_URL_DIR:\w+=(.*)$", cache.read_text(), re.MULTILINE)
    return pathlib.Path(match.group(1)) if match else None


def run_ours(binary, url_list, wpt_dir):
    command = [
        str(binary), f"--url-list={url_list}", f"--wpt-dir={wpt_dir}",
        "--benchmark_format=json", "--benchmark_repetitions=5",
        "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.5",
    ]
    report = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    results = {}
    for benchmark in report["benchmarks"]:
        if benchmark.get("aggregate_name") != "median":
            continue
        name = benchmark["run_name"].split("/", 1)[1]
        results[name] = {"urls": int(benchmark["urls"]), "ns_per_url": benchmark["ns_per_url"] * 1e9}
    return results


def run_node(node, url_list, wpt_dir):
    command = [node, str(HERE / "node_bench.mjs"), str(url_list), str(wpt_dir)]
    return json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", type=pathlib.Path, default=ROOT / "build" / "url")
    parser.add_argument("--wpt-dir", type=pathlib.Path)
    parser.add_argument("--node", default="node")
    args = parser.parse_args()

    binary = args.build_dir / "bench" / "url" / "bench_url_parse"
    if not binary.is_file():
        sys.exit(f"compare.py: {binary} not found; build the target bench_url_parse first")
    wpt_dir = args.wpt_dir or wpt_dir_from_cache(args.build_dir) or ROOT.parent / "shared/fixtures/wpt-url"
    url_list = HERE / "urls.txt"

    node_version = subprocess.run([args.node, "--version"], check=True, capture_output=True,
                                  text=True).stdout.strip()
    ours = run_ours(binary, url_list, wpt_dir)
    node = run_node(args.node, url_list, wpt_dir)

    print(f"ns per URL, median of 5 runs; Node {node_version} new URL()")
    print(f"{'list':<10} {'URLs':>5} {'qiro_url':>10} {'node':>10} {'node/qiro_url':>14}")
    for name, mine in ours.items():
        theirs = node.get(name)
        if theirs is None:
            continue
        ratio = theirs["ns_per_url"] / mine["ns_per_url"]
        print(f"{name:<10} {mine['urls']:>5} {mine['ns_per_url']:>10.1f} {theirs['ns_per_url']:>10.1f} "
              f"{ratio:>13.2f}x")


if __name__ == "__main__":
    main()
