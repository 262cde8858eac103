"""Languages for the program without touching the system: locales generated into a folder of
our own with localedef and found through LOCPATH."""

import os
import subprocess
import tempfile

_FOLDER = os.path.join(tempfile.gettempdir(), "qiro-e2e-locales")


def locale_env(name):
    """The environment for running a program in locale `name` ("ru_RU.UTF-8")."""
    target = os.path.join(_FOLDER, name)
    if not os.path.isdir(target):
        os.makedirs(_FOLDER, exist_ok=True)
        source, charmap = name.split(".")
        # localedef warns about the sources' own details and still writes the locale.
        subprocess.run(["localedef", "-i", source, "-f", charmap, target], capture_output=True, timeout=120)
        if not os.path.isdir(target):
            raise RuntimeError(f"could not generate the locale {name}")
    return {"LOCPATH": _FOLDER, "LANG": name, "LC_ALL": name}
