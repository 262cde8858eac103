import os
import select
import signal
import subprocess
import time


def spawn(argv, **kwargs):
    """Starts a process in a session of its own, so it and all its children can be stopped together."""
    return subprocess.Popen(argv, start_new_session=True, **kwargs)


def exit_status(process):
    """The exit status of a process started by `spawn` (negative: the signal that ended it), or
    None while it runs. It is left unreaped: until it is, no other process can be given its id,
    and so its group's, which stop() then signals safely."""
    if process.returncode is not None:
        return process.returncode
    info = os.waitid(os.P_PID, process.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT)
    if info is None:
        return None
    return -info.si_status if info.si_code in (os.CLD_KILLED, os.CLD_DUMPED) else info.si_status


def wait_for_exit(process, timeout):
    """The exit status once the process has ended within `timeout` s, else None; unreaped."""
    deadline = time.monotonic() + timeout
    while (status := exit_status(process)) is None:
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.01)
    return status


def stop(process, grace=5.0):
    """Stops a process started by `spawn` and everything in its process group, then reaps it.

    The group is signalled only while its leader is unreaped. Once reaped, its id may belong to
    any process on the machine (ids come round again within a minute when the suite runs), so a
    process that was reaped already, a second stop among them, is left alone."""
    if process is None or process.returncode is not None:
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        if exit_status(process) is not None:
            break
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break
        if wait_for_exit(process, grace) is not None:
            break
    # Children may outlive their leader (WebKit's helper processes); the leader, ended but not
    # reaped, still holds the group's id.
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        pass


def start_reporting(command, log_path, timeout, pass_fds=()):
    """Starts a server that writes a line to a pipe once it is ready: `command(fd)` is its command
    line, given the pipe's end. Its standard error goes to `log_path`. Returns the process and
    the line, or "" when it closed the pipe (it died) or said nothing within `timeout` s."""
    read_end, write_end = os.pipe()
    try:
        with open(log_path, "wb") as log:
            process = spawn(command(write_end), pass_fds=(write_end, *pass_fds), stdout=subprocess.DEVNULL,
                            stderr=log)
    finally:
        os.close(write_end)
    try:
        return process, _read_line(read_end, timeout)
    finally:
        os.close(read_end)


def _read_line(fd, timeout):
    deadline = time.monotonic() + timeout
    data = b""
    while not data.endswith(b"\n"):
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        chunk = os.read(fd, 4096)
        if not chunk:
            break
        data += chunk
    return data.decode(errors="replace").strip()


def post_mortem(process, log_path):
    """A helper process's exit status (once it has ended) and what it wrote to its log, for the
    message of a failure: a server that died says why."""
    status = wait_for_exit(process, 5)
    if status is None:
        status = "still running"
    with open(log_path, errors="replace") as f:
        output = f.read().strip() or "(nothing)"
    return f"exit status: {status}; its output:\n{output}"


def descendants(pid):
    """`pid` and every process below it, parents before their children."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    tree, todo = [], [pid]
    while todo:
        current = todo.pop(0)
        tree.append(current)
        todo.extend(children.get(current, []))
    return tree


def command_name(pid):
    """The kernel's name of the process (its first 15 bytes), or "" once it is gone."""
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


def environment(pid):
    """The environment the process started with, as a list of b"NAME=value"."""
    with open(f"/proc/{pid}/environ", "rb") as f:
        return [item for item in f.read().split(b"\0") if item]


def main_thread_state(pid):
    """The state of the process's main thread and where the kernel has it waiting ("S
    poll_schedule_timeout", "S futex_wait_queue"...), or "gone"."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        with open(f"/proc/{pid}/wchan") as f:
            return f"{state} {f.read().strip() or '-'}"
    except (OSError, IndexError):
        return "gone"
