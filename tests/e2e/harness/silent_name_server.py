"""A name server (DNS over UDP) that reads every query and answers none, as one behind a
network that drops its answers does; it records the names it was asked for."""

import socket
import threading
import time


def query_name(packet):
    """The first question's name of a DNS message, or None when it does not parse."""
    labels, offset = [], 12
    while offset < len(packet):
        length = packet[offset]
        if length == 0:
            return ".".join(labels)
        if length & 0xC0:  # a compressed name: not in a question a resolver sends
            return None
        labels.append(packet[offset + 1:offset + 1 + length].decode("ascii", "replace"))
        offset += 1 + length
    return None


class SilentNameServer:
    def __init__(self, host="127.0.0.1", port=53):
        self.host, self.port = host, port
        self._socket = None
        self._lock = threading.Lock()
        self._queries = []

    def start(self):
        self._socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self._socket.bind((self.host, self.port))
        threading.Thread(target=self._serve, daemon=True).start()
        return self

    def stop(self):
        if self._socket:
            self._socket.close()
            self._socket = None

    def queries(self, name=None):
        """(time, name) of every query so far, those for `name` only when given."""
        with self._lock:
            return [q for q in self._queries if name is None or q[1] == name]

    def _serve(self):
        sock = self._socket
        while True:
            try:
                packet, _ = sock.recvfrom(4096)
            except OSError:
                return
            with self._lock:
                self._queries.append((time.monotonic(), query_name(packet)))
