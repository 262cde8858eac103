"""Languages for the program without touching the system: locales generated into a folder of
our own with localedef and found through LOCPATH."""

import os
import shutil
import subprocess
import tempfile

from .shared import shared_folder


def locale_env(name):
    """The environment for running a program in locale `name` ("ru_RU.UTF-8")."""
    folder = shared_folder("locales")
    target = os.path.join(folder, name)
    if not os.path.isdir(target):
        _generate(name, folder, target)
    return {"LOCPATH": folder, "LANG": name, "LC_ALL": name}


def _generate(name, folder, target):
    """Builds the locale beside its place and renames it there: a reader finds it whole or not
    at all, and of two modules building it at once the second to finish just drops its copy."""
    work = tempfile.mkdtemp(prefix=f".{name}-", dir=folder)
    try:
        built = os.path.join(work, name)
        source, charmap = name.split(".")
        # localedef warns about the sources' own details and still writes the locale.
        result = subprocess.run(["localedef", "-i", source, "-f", charmap, built], capture_output=True,
                                text=True, timeout=120)
        if not os.path.isdir(built):
            raise RuntimeError(f"could not generate the locale {name}: {result.stderr.strip()}")
        try:
            os.rename(built, target)
        except OSError:
            if not os.path.isdir(target):  # anything but "another module was first"
                raise
    finally:
        shutil.rmtree(work, ignore_errors=True)
