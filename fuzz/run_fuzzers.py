#!/usr/bin/env python3
"""Builds the libFuzzer targets in a clang build folder of their own and fuzzes them.

    run_fuzzers.py --build build/fuzz --seconds 600            # every target, 10 minutes each
    run_fuzzers.py --build build/fuzz --seconds 60 url classify

The targets run at once, one process each. Each starts from its corpus in fuzz/corpus/<target>
(read only) plus a working corpus in <build>/fuzz-corpus/<target>, which keeps what earlier
runs found. A crash, a broken property, a hang (-timeout) or running out of memory ends the
target's run; the input is saved in <build>/fuzz-artifacts/<target>/ and the run fails.
Prints executions per second and the total of each target.
"""

import argparse
import os
import re
import subprocess
import sys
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


def start(build, target, seconds, extra_flags):
    work = os.path.join(build, "fuzz-corpus", target)
    artifacts = os.path.join(build, "fuzz-artifacts", target)
    logs = os.path.join(build, "fuzz-logs")
    for folder in (work, artifacts, logs):
        os.makedirs(folder, exist_ok=True)
    command = [os.path.join(build, "fuzz", f"fuzz_{target}"), f"-max_total_time={seconds}", "-timeout=10",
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
    runs = {target: start(build, target, args.seconds, args.flag) for target in targets}
    failed = []
    print(f"{'target':<14}{'executions':>14}{'exec/s':>10}  result")
    for target, (process, log, log_path, artifacts) in runs.items():
        # libFuzzer stops itself after -max_total_time; the margin covers start-up and the
        # final statistics, and a target that does not stop is a finding too.
        try:
            status = process.wait(timeout=args.seconds + 120)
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
    print(f"{len(targets)} targets, {args.seconds} s each, {time.monotonic() - began:.0f} s in all")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
