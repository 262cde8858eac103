"""Languages for the program without touching the system: locales generated into a folder of
our own with localedef.

WebKit's web processes run in a sandbox that sees the system's locale folder but not /tmp, and
a web process that cannot load the locale says "en-US" to the page. So inside the module's own
mount namespace (run_module.py) the generated locales join a copy of the system's own, mounted
over /usr/lib/locale there and nowhere else; without one, LOCPATH is all there is.
"""

import atexit
import os
import shutil
import subprocess
import tempfile

from .shared import shared_folder

_SYSTEM_FOLDER = "/usr/lib/locale"
_shown = None  # the copy mounted over the system's folder, once there is one


def locale_env(name):
    """The environment for running a program in locale `name` ("ru_RU.UTF-8")."""
    folder = shared_folder("locales")
    target = os.path.join(folder, name)
    if not os.path.isdir(target):
        _generate(name, folder, target)
    if os.environ.get("QIRO_E2E_PRIVATE_MOUNTS"):
        _show_beside_the_systems(name, target)
        return {"LANG": name, "LC_ALL": name}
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


def _show_beside_the_systems(name, target):
    global _shown
    if _shown is None:
        copy = tempfile.mkdtemp(prefix="qiro-e2e-system-locales-")
        atexit.register(shutil.rmtree, copy, True)
        shutil.copytree(_SYSTEM_FOLDER, copy, dirs_exist_ok=True, symlinks=True)
        subprocess.run(["mount", "--bind", copy, _SYSTEM_FOLDER], check=True, capture_output=True, timeout=30)
        _shown = copy
    if not os.path.isdir(os.path.join(_shown, name)):
        shutil.copytree(target, os.path.join(_shown, name), symlinks=True)
