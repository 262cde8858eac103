#!/usr/bin/env python3
"""Builds the libFuzzer targets in a clang build folder of their own and fuzzes them.

    run_fuzzers.py --build build/fuzz --seconds 600            # every target, 10 minutes each
    run_fuzzers.py --build build/fuzz --seconds 60 url classify
    run_fuzzers.py --build build/fuzz --runs 20000 --seed 1    # the same search every time

The targets run at once, one process each. Each starts from its corpus in fuzz/corpus/<target>
(read only) plus a working corpus in <build>/fuzz-corpus/<target>, which keeps what earlier
runs found. A crash, a broken property, a hang (-timeout) or running out of memory ends the
target's run; the input is saved in <build>/fuzz-artifacts/<target>/ and the run fails.
Prints executions per second and the total of each target.

With --runs and --seed the search is fixed: each target starts from its seed corpus alone (the
working corpus is a fresh folder, removed afterwards) and tries that many inputs, drawn with
that seed. The same sources then give the same inputs and the same verdict on every machine,
however loaded: what the test suite runs. Open-ended searching is for --seconds.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
CORPUS = os.path.join(HERE, "corpus")


def all_targets():
    return sorted(name for name in os.listdir(CORPUS) if os.path.isdir(os.path.join(CORPUS, name)))


def configure(build, c_compiler, cxx_compiler):
    subprocess.run(["cmake", "-S", SOURCE, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                    "-DBUILD_TESTING=OFF", "-DQIRO_FUZZ=ON", f"-DCMAKE_C_COMPILER={c_compiler}",
                    f"-DCMAKE_CXX_COMPILER={cxx_compiler}"], check=True, stdout=subprocess.DEVNULL)


def build_targets(build):
    subprocess.run(["cmake", "--build", build, "--target", "qiro_fuzzers"], check=True)


def start(build, target, limit_flags, work, extra_flags, launcher=()):
    artifacts = os.path.join(build, "fuzz-artifacts", target)
    logs = os.path.join(build, "fuzz-logs")
    for folder in (work, artifacts, logs):
        os.makedirs(folder, exist_ok=True)
    command = [*launcher, os.path.join(build, "fuzz", f"fuzz_{target}"), *limit_flags, "-timeout=10",
               "-rss_limit_mb=2048", "-print_final_stats=1", f"-artifact_prefix={artifacts}/"]
    dictionary = os.path.join(HERE, "dict", f"{target}.dict")
    if os.path.exists(dictionary):
        command.append(f"-dict={dictionary}")
    command += extra_flags + [work, os.path.join(CORPUS, target)]
    log_path = os.path.join(logs, f"{target}.log")
    log = open(log_path, "w")
    return subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT), log, log_path, artifacts


def final_stats(log_path):
    with open(log_path, errors="replace") as f:
        text = f.read()
    stats = dict(re.findall(r"^stat::(\w+):\s+(\d+)", text, re.M))
    return int(stats.get("number_of_executed_units", 0)), int(stats.get("average_exec_per_sec", 0)), text


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the clang build folder (made when missing)")
    parser.add_argument("--seconds", type=int, default=60, help="how long each target runs")
    parser.add_argument("--runs", type=int, help="a fixed search instead: this many inputs per target...")
    parser.add_argument("--seed", type=int, default=1, help="...drawn with this seed (with --runs)")
    parser.add_argument("--configure", action="store_true", help="configure the folder even if it exists")
    parser.add_argument("--c-compiler", default="clang")
    parser.add_argument("--cxx-compiler", default="clang++")
    parser.add_argument("--build-only", action="store_true", help="build the targets, run nothing")
    parser.add_argument("--flag", action="append", default=[], help="one more libFuzzer flag, e.g. -use_value_profile=1")
    parser.add_argument("targets", nargs="*", help=f"some of: {' '.join(all_targets())}")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    targets = args.targets or all_targets()
    unknown = set(targets) - set(all_targets())
    if unknown:
        parser.error(f"no such target: {' '.join(sorted(unknown))}")

    if args.configure or not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        configure(build, args.c_compiler, args.cxx_compiler)
    build_targets(build)
    if args.build_only:
        return 0

    began = time.monotonic()
    launcher = ()
    if args.runs is not None:
        # Nothing by the clock (the working corpus is not reloaded, nothing else feeds it) and
        # nothing by address: without address randomization, and without the comparison
        # tracing, whose operands include pointers, the same inputs come out every time.
        limit_flags = [f"-runs={args.runs}", f"-seed={args.seed}", "-reload=0", "-use_cmp=0"]
        launcher = ("setarch", "--addr-no-randomize")
        scratch = tempfile.mkdtemp(prefix="fuzz-corpus-", dir=build)
        work = {target: os.path.join(scratch, target) for target in targets}
        limit, budget = f"{args.runs} inputs each, seed {args.seed}", None
    else:
        limit_flags = [f"-max_total_time={args.seconds}"]
        scratch = None
        work = {target: os.path.join(build, "fuzz-corpus", target) for target in targets}
        limit, budget = f"{args.seconds} s each", args.seconds
    try:
        runs = {target: start(build, target, limit_flags, work[target], args.flag, launcher) for target in targets}
        failed = report(runs, budget)
    finally:
        if scratch:
            shutil.rmtree(scratch, ignore_errors=True)
    print(f"{len(targets)} targets, {limit}, {time.monotonic() - began:.0f} s in all")
    return 1 if failed else 0


def report(runs, budget):
    """Waits for every run and prints its figures; the names of the targets that failed."""
    failed = []
    print(f"{'target':<14}{'executions':>14}{'exec/s':>10}  result")
    for target, (process, log, log_path, artifacts) in runs.items():
        # libFuzzer stops itself after -max_total_time; the margin covers start-up and the
        # final statistics, and a target that does not stop is a finding too. A fixed search
        # is not timed.
        try:
            status = process.wait(timeout=None if budget is None else budget + 120)
        except subprocess.TimeoutExpired:
            process.kill()
            status = process.wait()
        log.close()
        executions, per_second, text = final_stats(log_path)
        result = "ok" if status == 0 else f"FAILED (status {status}), log: {log_path}"
        print(f"{target:<14}{executions:>14}{per_second:>10}  {result}")
        if status != 0:
            failed.append(target)
            print("".join(text.splitlines(keepends=True)[-40:]), file=sys.stderr)
            for name in sorted(os.listdir(artifacts)):
                print(f"  input: {os.path.join(artifacts, name)}", file=sys.stderr)
    return failed


if __name__ == "__main__":
    sys.exit(main())
