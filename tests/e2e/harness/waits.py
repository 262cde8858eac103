import time


class TimedOut(AssertionError):
    pass


def wait_until(predicate, timeout, interval=0.02, message="condition"):
    """Polls `predicate` until it returns a true value, which is returned; fails after `timeout` s."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimedOut(f"timed out after {timeout} s waiting for {message}")
        time.sleep(interval)
