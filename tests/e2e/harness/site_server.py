"""A loopback HTTP server standing in for the site.

It records every request and every bare TCP connection (one that closes without sending a
byte, as the program's reachability probe does), so a test can tell a probe from a page load.
A connection is recorded as the server accepts it, so connections are recorded in the order
they were made. A gate is a page that answers once the test opens it: a page that fetches it
goes on when the test tells it to.
"""

import json
import socket
import sys
import threading
import time
from dataclasses import dataclass, field
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote

from .waits import wait_until


@dataclass
class Request:
    time: float
    method: str
    path: str
    headers: dict


@dataclass
class Connection:
    time: float
    peer: tuple
    requests: list = field(default_factory=list)
    closed: bool = False

    @property
    def bare(self):
        """Closed without a single request: a probe."""
        return self.closed and not self.requests


class _Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def setup(self):
        super().setup()
        self.record = self.server.site._connection_served(self.request)

    def finish(self):
        try:
            super().finish()
        finally:
            self.server.site._connection_closed(self.record, self.request)

    def _answer(self):
        site = self.server.site
        request = Request(time.monotonic(), self.command, self.path, dict(self.headers.items()))
        site._request_seen(self.record, request)
        route = site._route(self.path)
        if callable(route):
            route(self)
            self.close_connection = True
            return
        status, content_type, body, *headers = route
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        for name, value in (headers[0] if headers else {}).items():
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    do_GET = do_POST = do_HEAD = _answer

    def log_message(self, *args):
        pass


class _Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    tls = None

    def get_request(self):
        sock, peer = super().get_request()
        if self.tls:
            # The handshake happens on the first read, in the connection's own thread.
            sock = self.tls.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, peer

    def process_request(self, request, client_address):
        # Before the connection's thread starts: threads may run in any order, accepting does not.
        self.site._connection_opened(request, client_address)
        super().process_request(request, client_address)

    def handle_error(self, request, client_address):
        # A client may drop a connection mid-answer (a cancelled download does): not a fault.
        # Over TLS, every probe is a handshake that fails.
        if not self.tls and not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def close_server(server, lock, still_open):
    """Stops `server` (if any) taking connections, then empties `still_open`, the set (guarded by
    `lock`) of the sockets of its connections still open, cutting each, as a server that went
    down would leave them."""
    if server:
        server.shutdown()
        server.server_close()
    with lock:
        cut = list(still_open)
        still_open.clear()
    for connection in cut:
        try:
            connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


class Gate:
    """A page that answers 204 once `open` was called (at once from then on); a request that
    waits for it longer than `timeout` s gets 504."""

    def __init__(self, timeout=60):
        self.timeout = timeout
        self._opened = threading.Event()

    def open(self):
        self._opened.set()

    def answer(self):
        if self._opened.wait(self.timeout):
            return 204, "text/plain", b""
        return 504, "text/plain", b"the gate was never opened"


class SiteServer:
    """Serves `pages` on host:port: {path: html text, (status, content type, bytes[, headers]), a
    Gate, or a function that writes the whole answer itself to the request handler's wfile,
    after which the connection closes}; over TLS with `tls` (a server-side ssl.SSLContext)."""

    def __init__(self, host="127.0.0.1", port=0, pages=None, tls=None):
        self.host, self.port = host, port
        self.tls = tls
        self.pages = dict(pages or {})
        self._lock = threading.Lock()
        self._connections = []
        self._accepted = {}
        self._open = set()  # the sockets of the connections not yet closed
        self._server = None
        self._thread = None

    def start(self):
        server_class = _Server
        if ":" in self.host:
            server_class = type("_Server6", (_Server,), {"address_family": socket.AF_INET6})
        self._server = server_class((self.host, self.port), _Handler)
        self._server.site = self
        self._server.tls = self.tls
        self.port = self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever, kwargs={"poll_interval": 0.05},
                                        daemon=True)
        self._thread.start()
        return self

    def stop(self):
        """The site goes away: it takes no new connection, and those kept open for further
        requests are cut, as a server that went down would leave them."""
        for page in self.pages.values():
            if isinstance(page, Gate):
                page.open()  # lets waiting requests end
        close_server(self._server, self._lock, self._open)
        self._server = None

    @property
    def url(self):
        host = f"[{self.host}]" if ":" in self.host else self.host
        return f"{'https' if self.tls else 'http'}://{host}:{self.port}/"

    # What the server saw.
    def connections(self):
        with self._lock:
            return list(self._connections)

    def requests(self, path=None):
        with self._lock:
            found = [r for c in self._connections for r in c.requests]
        return [r for r in found if path is None or r.path == path]

    def probes(self):
        return [c for c in self.connections() if c.bare]

    def wait_for_probes(self, count, timeout=10):
        """The probes, once at least `count` of them are known. A connection is a probe only
        once it has closed without a request, and the server may see that close after a request
        that came later on another connection: a page the probe let load."""
        return wait_until(lambda: len(self.probes()) >= count and self.probes(), timeout, 0.02,
                          f"{count} probe(s) of the site")

    def reports(self, what):
        """What pages sent to /report/<what>?<JSON, URL-encoded>, decoded, in the order it came."""
        found = []
        for request in self.requests():
            path, _, query = request.path.partition("?")
            if path == f"/report/{what}":
                found.append(json.loads(unquote(query)))
        return found

    # Handler callbacks.
    def _connection_opened(self, request, peer):
        with self._lock:
            self._accepted[request] = Connection(time.monotonic(), peer)
            self._connections.append(self._accepted[request])
            self._open.add(request)

    def _connection_served(self, request):
        with self._lock:
            return self._accepted.pop(request)

    def _connection_closed(self, record, request):
        with self._lock:
            record.closed = True
            self._open.discard(request)

    def _request_seen(self, record, request):
        with self._lock:
            record.requests.append(request)

    def _route(self, path):
        page = self.pages.get(path.split("?", 1)[0])
        if page is None:
            return 404, "text/plain", b"not found"
        if isinstance(page, Gate):
            return page.answer()
        if isinstance(page, tuple) or callable(page):
            return page
        return 200, "text/html; charset=utf-8", page.encode()
