"""A fixed round trip between the programs and the loopback site.

This kernel has no netem, so iptables sends every TCP packet to or from the site's port through
a netfilter queue, where `delay_queue` (delay_queue.c) holds it for half the round trip before
letting it through. Only works inside the benchmark's own network namespace.
"""

import socket
import statistics
import subprocess
import time


class SiteDelay:
    QUEUE = 7

    def __init__(self, delay_queue, port, round_trip_ms):
        self.delay_queue, self.port, self.round_trip_ms = delay_queue, port, round_trip_ms
        self._process = None

    def _rules(self, action):
        for direction in ("--dport", "--sport"):
            subprocess.run(["iptables", action, "OUTPUT", "-o", "lo", "-p", "tcp", direction, str(self.port),
                            "-j", "NFQUEUE", "--queue-num", str(self.QUEUE)], check=True)

    def __enter__(self):
        self._process = subprocess.Popen([self.delay_queue, str(self.QUEUE), str(self.round_trip_ms // 2)],
                                         stdout=subprocess.PIPE, text=True)
        if self._process.stdout.readline().strip() != "ready":
            raise RuntimeError("delay_queue did not start")
        self._rules("-A")
        return self

    def __exit__(self, *exc):
        self._rules("-D")
        self._process.terminate()
        self._process.wait(timeout=10)

    def measured_round_trip_ms(self, host, tries=5):
        """The median time a TCP connection to the site takes to open: one round trip."""
        times = []
        for _ in range(tries):
            started = time.monotonic()
            with socket.create_connection((host, self.port), timeout=10):
                times.append((time.monotonic() - started) * 1000)
        return statistics.median(times)
