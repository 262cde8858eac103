"""Display numbers that no other X server on this machine uses, chosen by the harness.

An X server left to pick its own number (-displayfd) turns its lock file off and takes the
first number whose socket it can bind. Each scenario module runs in a network namespace of its
own, where the abstract sockets are private, so every server would take :0. They would then
share what is named after the number outside the namespace: the socket file in /tmp/.X11-unix
and the keymap each server compiles into its xkb folder as server-<number>.xkm, reads back and
deletes. Two servers starting together lose each other's keymap and one of them exits.

So the harness hands out the numbers: a number is ours while we hold the lock on its file in
the modules' shared folder (shared.py), and it is skipped while a server outside this scheme
uses it.
"""

import errno
import fcntl
import os
import socket

from .shared import shared_folder

# Above the numbers desktops, xvfb-run (:99) and servers choosing their own (from :0 up) use.
FIRST = 200
COUNT = 800


class DisplayNumber:
    """A display number held until `release`. `fd` holds the lock: a process that inherits it
    (the X server) keeps the number taken for as long as it lives, whatever happens to us."""

    def __init__(self, number, fd):
        self.number, self.fd = number, fd

    def release(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None


def reserve():
    """The lowest free number, locked for the caller."""
    folder = shared_folder("displays")
    for number in range(FIRST, FIRST + COUNT):
        fd = os.open(os.path.join(folder, f"{number}.lock"), os.O_RDONLY | os.O_CREAT | os.O_CLOEXEC, 0o666)
        try:
            fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            os.close(fd)
            continue
        if _used_outside(number):
            os.close(fd)
            continue
        return DisplayNumber(number, fd)
    raise RuntimeError(f"no free X display number in :{FIRST}-:{FIRST + COUNT - 1}")


def _used_outside(number):
    """Whether a server that does not take part in this scheme has the number: its lock file is
    there, or one of its sockets answers (the file that a server which died left does not)."""
    if os.path.exists(f"/tmp/.X{number}-lock"):
        return True
    return any(_answers(address) for address in (f"/tmp/.X11-unix/X{number}", f"\0/tmp/.X11-unix/X{number}"))


def _answers(address):
    probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    probe.settimeout(2)
    try:
        probe.connect(address)
        return True
    except OSError as error:
        return error.errno not in (errno.ECONNREFUSED, errno.ENOENT)
    finally:
        probe.close()
