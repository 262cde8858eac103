"""Processes and memory of a program together with everything it started."""

import os


def descendants(pid):
    """`pid` and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    tree, todo = [], [pid]
    while todo:
        current = todo.pop()
        tree.append(current)
        todo.extend(children.get(current, []))
    return tree


def _sum_mib(pid, fields, with_children=True):
    total_kib = 0
    for member in descendants(pid) if with_children else [pid]:
        try:
            with open(f"/proc/{member}/smaps_rollup") as f:
                total_kib += sum(int(line.split()[1]) for line in f if line.split(":")[0] in fields)
        except OSError:
            pass
    return total_kib / 1024


def uss_mib(pid, with_children=True):
    """Unique set size of the whole tree: the pages no other process maps, which is what the
    program costs the machine. (PSS moves with whatever else shares the libraries.)"""
    return _sum_mib(pid, ("Private_Clean", "Private_Dirty"), with_children)


def pss_mib(pid):
    """Proportional set size of the whole tree: shared pages counted once among their users."""
    return _sum_mib(pid, ("Pss",))
