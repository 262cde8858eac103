"""Runs one scenario module, with a loopback network of its own when the system allows it.

    python3 run_module.py test_splash

Every run of the test build probes and loads the site on a fixed loopback address, so two
modules running at once would see each other's site server. In a private network namespace
(unshare --user --net) each module has its own 127.0.0.1 and no other network at all; where
the system does not allow that, modules take turns on a lock file instead. The namespace has
mounts of its own too, so a module may mount what it needs (harness/locales.py) for itself.
The program's web processes make namespaces of their own inside it (WebKit's bubblewrap
sandbox), which a user namespace allows.
"""

import fcntl
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
INSIDE = "QIRO_E2E_IN_NAMESPACE"
PRIVATE_MOUNTS = "QIRO_E2E_PRIVATE_MOUNTS"
NAMESPACES = ["unshare", "--user", "--map-root-user", "--net", "--mount"]


def run_tests(module):
    return subprocess.call([sys.executable, "-m", "unittest", "-v", module], cwd=HERE)


def namespaces_work():
    probe = subprocess.run(NAMESPACES + ["true"], capture_output=True)
    return probe.returncode == 0


def main():
    module = sys.argv[1]
    if os.environ.get(INSIDE):
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
        return run_tests(module)
    if namespaces_work():
        env = dict(os.environ, **{INSIDE: "1", PRIVATE_MOUNTS: "1"})
        return subprocess.call(NAMESPACES + [sys.executable, os.path.abspath(__file__), module], env=env)
    lock_path = os.path.join(tempfile.gettempdir(), "qiro-e2e-loopback.lock")
    with open(lock_path, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        return run_tests(module)


if __name__ == "__main__":
    sys.exit(main())
