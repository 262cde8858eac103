"""Processes and memory of a program together with everything it started."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from harness.processes import descendants  # noqa: E402


def _sum_mib(pid, fields):
    total_kib = 0
    for member in descendants(pid):
        try:
            with open(f"/proc/{member}/smaps_rollup") as f:
                total_kib += sum(int(line.split()[1]) for line in f if line.split(":")[0] in fields)
        except OSError:
            pass
    return total_kib / 1024


def uss_mib(pid):
    """Unique set size of the whole tree: the pages no other process maps, which is what the
    program costs the machine. (PSS moves with whatever else shares the libraries.)"""
    return _sum_mib(pid, ("Private_Clean", "Private_Dirty"))


def pss_mib(pid):
    """Proportional set size of the whole tree: shared pages counted once among their users."""
    return _sum_mib(pid, ("Pss",))
