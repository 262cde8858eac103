"""The site address the test build was compiled with, and pixels of the splash page."""

import os
from urllib.parse import urlsplit

from .case import required_env
from .site_server import SiteServer

ACCENT = (0x5F, 0x4C, 0xFE)


def site_address():
    """(host, port) of QIRO_SITE_URL as the test build has it."""
    parts = urlsplit(required_env("QIRO_E2E_SITE_URL"))
    return parts.hostname, parts.port or {"http": 80, "https": 443}[parts.scheme]


def start_site(test, pages):
    """A site server on the compiled-in address, stopped at the end of `test`."""
    host, port = site_address()
    server = SiteServer(host, port, pages).start()
    test.addCleanup(server.stop)
    return server


def is_accent(rgb):
    return all(abs(a - b) <= 12 for a, b in zip(rgb, ACCENT))


def retry_button_box(image):
    """The retry button's box in a splash page image, or None while it is hidden: the accent
    region crossing the centre column below the middle of the window."""
    x = image.width // 2
    for y in range(image.height // 2, image.height - 40):
        if is_accent(image.pixel(x, y)):
            return image.region_box((x, y), is_accent)
    return None


def logo_box(image):
    """The box of the splash page's logo mark in an image of the page, or None before it is
    drawn: the accent-coloured region that reaches furthest left (right of it come the accented
    letters and, offline, the button)."""
    box = image.bounding_box(is_accent)
    if not box:
        return None
    left = box[0]
    y = next(y for y in range(box[1], box[3] + 1) if is_accent(image.pixel(left, y)))
    return image.region_box((left, y), is_accent)
