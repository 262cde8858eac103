import os
import signal
import subprocess


def spawn(argv, **kwargs):
    """Starts a process in a session of its own, so it and all its children can be stopped together."""
    return subprocess.Popen(argv, start_new_session=True, **kwargs)


def stop(process, grace=5.0):
    """Stops a process started by `spawn` and everything in its process group."""
    if process is None:
        return
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, grace)):
        if process.poll() is not None:
            break
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break
        try:
            process.wait(timeout=wait)
        except subprocess.TimeoutExpired:
            continue
    # Children may outlive a leader that already exited (WebKit's helper processes).
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass
