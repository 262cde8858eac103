"""What the scenario modules on one machine share: folders under /tmp/qiro-e2e, which every
module sees whatever namespaces it runs in (they share the file system) and every user of the
machine may add to (sticky, like /tmp itself)."""

import os
import tempfile

ROOT = os.path.join(tempfile.gettempdir(), "qiro-e2e")


def shared_folder(name):
    """The path of /tmp/qiro-e2e/<name>, made when missing."""
    path = os.path.join(ROOT, name)
    for folder in (ROOT, path):
        try:
            os.mkdir(folder, 0o1777)
            os.chmod(folder, 0o1777)  # past the umask
        except FileExistsError:
            pass
    return path
