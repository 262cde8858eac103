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
that seed. The same build then tries the same inputs and gives the same verdict every time,
wherever it lies and however loaded the machine is: what the test suite runs (see `fixed`).
Open-ended searching is for --seconds.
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


class Run:
    """One target's libFuzzer process, its log, and where its findings go."""

    def __init__(self, build, target, command, cwd=None, env=None, found=None):
        self.target = target
        self.artifacts = os.path.join(build, "fuzz-artifacts", target)
        self.log_path = os.path.join(build, "fuzz-logs", f"{target}.log")
        self.found = found or self.artifacts
        for folder in (self.artifacts, os.path.dirname(self.log_path)):
            os.makedirs(folder, exist_ok=True)
        self._log = open(self.log_path, "w")
        self.process = subprocess.Popen(command, cwd=cwd, env=env, stdout=self._log, stderr=subprocess.STDOUT)

    def wait(self, timeout):
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = self.process.wait()
        self._log.close()
        if self.found != self.artifacts:
            for name in os.listdir(self.found):
                shutil.move(os.path.join(self.found, name), os.path.join(self.artifacts, name))
        return status


COMMON_FLAGS = ["-timeout=10", "-rss_limit_mb=2048", "-print_final_stats=1"]


def dictionary_flags(target, path=None):
    dictionary = os.path.join(HERE, "dict", f"{target}.dict")
    return [f"-dict={path or dictionary}"] if os.path.exists(dictionary) else []


def open_ended(build, target, seconds, extra_flags):
    """A run for `seconds` that keeps what it finds in the working corpus for the next one."""
    work = os.path.join(build, "fuzz-corpus", target)
    os.makedirs(work, exist_ok=True)
    command = [os.path.join(build, "fuzz", f"fuzz_{target}"), f"-max_total_time={seconds}", *COMMON_FLAGS,
               f"-artifact_prefix={os.path.join(build, 'fuzz-artifacts', target)}/", *dictionary_flags(target),
               *extra_flags, work, os.path.join(CORPUS, target)]
    return Run(build, target, command)


def fixed(build, target, runs, seed, extra_flags, scratch):
    """A run of `runs` inputs drawn with `seed` from the seed corpus alone, the same every time.

    Some of the code under test takes other paths for data at other addresses (alignment), so
    the addresses must be the same too: no address randomization, and a stack laid out alike,
    which takes the same environment (none) and the same arguments. So the run happens in a
    folder of its own, with the program, its corpora and its dictionary under fixed relative
    names. Nothing goes by the clock (the working corpus is not reloaded), and comparison
    tracing, whose operands include pointers, is off."""
    folder = os.path.join(scratch, target)
    for name in ("work", "found"):
        os.makedirs(os.path.join(folder, name))
    os.symlink(os.path.join(build, "fuzz", f"fuzz_{target}"), os.path.join(folder, "target"))
    os.symlink(os.path.join(CORPUS, target), os.path.join(folder, "seeds"))
    if dictionary_flags(target):
        os.symlink(os.path.join(HERE, "dict", f"{target}.dict"), os.path.join(folder, "dict"))
    command = [shutil.which("setarch"), "--addr-no-randomize", "./target", f"-runs={runs}", f"-seed={seed}",
               "-reload=0", "-use_cmp=0", *COMMON_FLAGS, "-artifact_prefix=found/", *dictionary_flags(target, "dict"),
               *extra_flags, "work", "seeds"]
    return Run(build, target, command, cwd=folder, env={}, found=os.path.join(folder, "found"))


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
    scratch = tempfile.mkdtemp(prefix="fuzz-fixed-", dir=build) if args.runs is not None else None
    try:
        if scratch:
            runs = [fixed(build, t, args.runs, args.seed, args.flag, scratch) for t in targets]
            limit, budget = f"{args.runs} inputs each, seed {args.seed}", None
        else:
            runs = [open_ended(build, t, args.seconds, args.flag) for t in targets]
            limit, budget = f"{args.seconds} s each", args.seconds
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
    for run in runs:
        # libFuzzer stops itself after -max_total_time; the margin covers start-up and the
        # final statistics, and a target that does not stop is a finding too. A fixed search
        # is not timed.
        status = run.wait(None if budget is None else budget + 120)
        executions, per_second, text = final_stats(run.log_path)
        result = "ok" if status == 0 else f"FAILED (status {status}), log: {run.log_path}"
        print(f"{run.target:<14}{executions:>14}{per_second:>10}  {result}")
        if status != 0:
            failed.append(run.target)
            print("".join(text.splitlines(keepends=True)[-40:]), file=sys.stderr)
            for name in sorted(os.listdir(run.artifacts)):
                print(f"  input: {os.path.join(run.artifacts, name)}", file=sys.stderr)
    return failed


if __name__ == "__main__":
    sys.exit(main())
