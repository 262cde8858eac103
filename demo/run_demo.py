"""Starts the demo site and the program together; closing the program stops the site.

    python3 demo/run_demo.py PROGRAM SITE_URL

PROGRAM must have been built with QIRO_SITE_URL=SITE_URL (make demo does both).
"""

import functools
import os
import signal
import subprocess
import sys
import threading
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

SITE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "site")


class Handler(SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        sys.stderr.write("demo site: " + format % args + "\n")


def main():
    program, site_url = sys.argv[1], sys.argv[2]
    address = urlsplit(site_url)
    try:
        server = ThreadingHTTPServer((address.hostname, address.port), functools.partial(Handler, directory=SITE))
    except OSError as error:
        sys.exit(f"demo: cannot serve the site on {address.hostname}:{address.port}: {error}")
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(f"demo: the site is at {site_url}; close the window to stop both.", file=sys.stderr)
    print("demo: a GemLot already running in this session would take the demo's place; close it first.",
          file=sys.stderr)
    window = subprocess.Popen([program])
    # Stopped from outside, the demo takes the program down with it.
    signal.signal(signal.SIGTERM, lambda *_: window.terminate())
    try:
        status = window.wait()
    except KeyboardInterrupt:
        window.terminate()
        status = window.wait()
    finally:
        server.shutdown()
        server.server_close()
    sys.exit(status)


if __name__ == "__main__":
    main()
