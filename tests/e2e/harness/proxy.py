"""A loopback HTTP proxy: a network where the site is reached only through one.

It takes plain requests (an absolute address in the request line) and CONNECT tunnels, records
what it was asked in the order it was asked, and reaches only the names of `routes`
({"gemlot.test:47811": ("127.0.0.1", 47811)}), names that resolve nowhere else; for any other
it answers 502, as a proxy that cannot reach a server does. With `refuse_tunnels` set to a
status, it answers every CONNECT with that status instead (403, or 407 as a proxy that wants
credentials does).
"""

import http.client
import select
import socket
import threading
import time
from dataclasses import dataclass
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

from .site_server import close_server
from .waits import wait_until

# What concerns one hop only and is not passed on.
HOP_BY_HOP = {"connection", "keep-alive", "proxy-connection", "proxy-authorization", "proxy-authenticate", "te",
              "trailer", "transfer-encoding", "upgrade", "content-length"}


@dataclass
class Asked:
    time: float
    method: str
    target: str  # the request line's target: an absolute address, or host:port for CONNECT


class _Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def _record(self):
        self.server.proxy._asked(Asked(time.monotonic(), self.command, self.path))

    def _send(self, status, headers, body, reason=None):
        self.send_response(status, reason)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def _refuse(self, status, text):
        headers = [("Content-Type", "text/plain")]
        if status == 407:
            headers.append(("Proxy-Authenticate", 'Basic realm="proxy"'))
        self._send(status, headers, text.encode())

    def do_CONNECT(self):
        self._record()
        self.close_connection = True
        proxy = self.server.proxy
        if proxy.refuse_tunnels:
            self._refuse(proxy.refuse_tunnels, "no tunnels here")
            return
        route = proxy.routes.get(self.path)
        if route is None:
            self._refuse(502, f"no way to {self.path}")
            return
        try:
            upstream = socket.create_connection(route, timeout=10)
        except OSError:
            self._refuse(502, f"{self.path} does not answer")
            return
        self.send_response(200, "Connection established")
        self.end_headers()
        self.wfile.flush()
        proxy._relay(self.connection, upstream)

    def _forward(self):
        self._record()
        parts = urlsplit(self.path)
        route = self.server.proxy.routes.get(f"{parts.hostname}:{parts.port or 80}") if parts.scheme == "http" else None
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        if route is None:
            self._refuse(502, f"no way to {self.path}")
            return
        headers = {k: v for k, v in self.headers.items() if k.lower() not in HOP_BY_HOP}
        upstream = http.client.HTTPConnection(*route, timeout=30)
        try:
            upstream.request(self.command, parts.path + (f"?{parts.query}" if parts.query else ""), body, headers)
            answer = upstream.getresponse()
            content = answer.read()
        except OSError:
            self._refuse(502, f"{self.path} does not answer")
            return
        finally:
            upstream.close()
        self._send(answer.status, [(k, v) for k, v in answer.getheaders() if k.lower() not in HOP_BY_HOP], content,
                   answer.reason)

    do_GET = do_HEAD = do_POST = _forward

    def log_message(self, *args):
        pass


class _Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        pass  # a client that goes mid-answer (the probe closes at once) is no fault


class Proxy:
    def __init__(self, routes=None, refuse_tunnels=None):
        self.routes = dict(routes or {})
        self.refuse_tunnels = refuse_tunnels
        self._lock = threading.Lock()
        self._log = []
        self._tunnels = set()
        self._server = None

    def start(self):
        self._server = _Server(("127.0.0.1", 0), _Handler)
        self._server.proxy = self
        threading.Thread(target=self._server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
        return self

    def stop(self):
        close_server(self._server, self._lock, self._tunnels)
        self._server = None

    @property
    def url(self):
        return f"http://127.0.0.1:{self._server.server_address[1]}"

    def asked(self, method=None):
        with self._lock:
            return [a for a in self._log if method is None or a.method == method]

    def wait_for(self, method, target, timeout=20):
        """What it was asked with `method` for `target`, once it was."""
        return wait_until(lambda: [a for a in self.asked(method) if a.target == target], timeout, 0.02,
                          f"{method} {target} at the proxy")

    def _asked(self, asked):
        with self._lock:
            self._log.append(asked)

    def _relay(self, client, upstream):
        with self._lock:
            self._tunnels.update((client, upstream))
        try:
            ends = [client, upstream]
            while True:
                readable, _, _ = select.select(ends, [], [], 60)
                if not readable:
                    return
                for sock in readable:
                    data = sock.recv(65536)
                    if not data:
                        return
                    (upstream if sock is client else client).sendall(data)
        except OSError:
            return
        finally:
            upstream.close()
            with self._lock:
                self._tunnels.discard(client)
                self._tunnels.discard(upstream)
