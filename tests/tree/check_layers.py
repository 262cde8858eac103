"""Fails when a folder of native/ includes a folder above it, or a library crosses into one it
must not know.

    python3 check_layers.py NATIVE_DIR

From the bottom up: native/base (the invariant checks and the result type) knows nothing else;
the URL library knows base; the shell knows both but not the program nor the build's tools; the
program (native/src) knows all three. Within the shell and within the program, each folder may
include the ones before it in its list below and none after it.
"""

import os
import re
import sys

SHELL_LAYERS = ["core", "config", "storage", "access", "assets", "window", "page_calls", "app", "facilities"]
PROGRAM_LAYERS = ["site", "navigation", "recovery", "main_window", "app", "main"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# What each library may include, by the first folder of an include's path.
MAY_INCLUDE = {
    "base": {"base"},
    "url": {"url", "base"},
    "shell": {"shell", "url", "base"},
    "src": {"src", "shell", "url", "base"},
}
LAYERS = {"shell": SHELL_LAYERS, "src": PROGRAM_LAYERS}


def includes(folder):
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith((".h", ".cpp", ".cpp.in")):
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    for included in INCLUDE.findall(f.read()):
                        yield path, included


def faults(native):
    for library, allowed in MAY_INCLUDE.items():
        layers = LAYERS.get(library)
        root = os.path.join(native, library)
        if layers:
            for entry in sorted(os.listdir(root)):
                if os.path.isdir(os.path.join(root, entry)) and entry not in layers:
                    yield f"{library}/{entry}/ is in no layer: add it to the layers of {library}/ in its place"
        for path, included in includes(root):
            parts = included.split("/")
            if len(parts) < 2:
                continue  # a file beside it
            if parts[0] not in allowed:
                yield f"{path}: {library}/ includes {parts[0]}/, which it must not know: {included}"
                continue
            if parts[0] != library or not layers:
                continue
            here = os.path.relpath(path, root).split(os.sep)[0]
            if parts[1] not in layers:
                yield f"{path}: {included} is in no layer of {library}/"
            elif here in layers and layers.index(parts[1]) > layers.index(here):
                yield f"{path}: {here}/ includes {parts[1]}/, which is above it: {included}"


def main():
    found = list(faults(sys.argv[1]))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
