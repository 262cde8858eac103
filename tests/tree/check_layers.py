"""Fails when a folder of the shell includes a folder above it, or a library crosses into one
it must not know.

    python3 check_layers.py NATIVE_DIR

The shell's folders, lowest first: each may include the ones before it and none after it. The
invariant checks and the result type (native/base) are below everything; the URL library knows nothing else; the
shell knows the URL library but not the program (native/src) or the build's tools.
"""

import os
import re
import sys

SHELL_LAYERS = ["core", "config", "storage", "access", "assets", "window", "page_calls", "app", "facilities"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def includes(folder):
    for root, _, files in os.walk(folder):
        for name in files:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    for included in INCLUDE.findall(f.read()):
                        yield path, included


def faults(native):
    for layer_index, layer in enumerate(SHELL_LAYERS):
        for path, included in includes(os.path.join(native, "shell", layer)):
            parts = included.split("/")
            if parts[0] in ("src", "tools"):
                yield f"{path}: the shell includes the program or a tool: {included}"
            elif parts[0] == "shell":
                if parts[1] not in SHELL_LAYERS:
                    yield f"{path}: {included} is in no layer of the shell"
                elif SHELL_LAYERS.index(parts[1]) > layer_index:
                    yield f"{path}: {layer}/ includes {parts[1]}/, which is above it: {included}"
            elif parts[0] not in ("url", "base") and len(parts) > 1:
                yield f"{path}: include not rooted at native/: {included}"
    for path, included in includes(os.path.join(native, "url")):
        if not included.startswith(("url/", "base/")):
            yield f"{path}: the URL library includes {included}"
    listed = set(SHELL_LAYERS)
    for entry in os.listdir(os.path.join(native, "shell")):
        if os.path.isdir(os.path.join(native, "shell", entry)) and entry not in listed:
            yield f"shell/{entry}/ is in no layer: add it to SHELL_LAYERS in its place"


def main():
    found = list(faults(sys.argv[1]))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
