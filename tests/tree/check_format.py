"""Fails when clang-format would change a C or C++ file of the project.

    python3 check_format.py SOURCE_DIR [CLANG_FORMAT]

The layout is .clang-format's, at the top of the tree; the file list is every .h, .c and .cpp
below the project's own folders, so a new file is checked without being listed anywhere.
"""

import os
import subprocess
import sys

FOLDERS = ["native", "tests", "fuzz", "bench"]
SUFFIXES = (".h", ".c", ".cpp")


def sources(root):
    for folder in FOLDERS:
        for parent, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    yield os.path.join(parent, name)


def main():
    root = sys.argv[1]
    clang_format = sys.argv[2] if len(sys.argv) > 2 else "clang-format"
    files = list(sources(root))
    # --dry-run --Werror names each line it would change and fails the run.
    result = subprocess.run([clang_format, "--dry-run", "--Werror", f"--style=file:{root}/.clang-format", *files],
                            capture_output=True, text=True)
    if result.returncode != 0:
        print(result.stderr.strip())
        print(f"\nclang-format would change the files above: run `clang-format -i FILE...` on them")
        return 1
    print(f"{len(files)} files as .clang-format lays them out")
    return 0


if __name__ == "__main__":
    sys.exit(main())
