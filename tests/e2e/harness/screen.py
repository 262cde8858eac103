"""Reading pixels off the X server.

`grab` copies a rectangle of the root window through libX11 (a few milliseconds, fast enough
to watch a window from the moment it maps); `save_png` keeps a screenshot as a file to look at.
"""

import ctypes
import ctypes.util
import subprocess

_ZPIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF


class _XImage(ctypes.Structure):
    pass


class _ImageFuncs(ctypes.Structure):
    _fields_ = [("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(_XImage))),
                ("get_pixel", ctypes.c_void_p), ("put_pixel", ctypes.c_void_p),
                ("sub_image", ctypes.c_void_p), ("add_pixel", ctypes.c_void_p)]


_XImage._fields_ = [
    ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
    ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
    ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
    ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
    ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong), ("obdata", ctypes.c_char_p),
    ("f", _ImageFuncs)]

_xlib = None
_connections = {}


def _lib():
    global _xlib
    if _xlib is None:
        _xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        _xlib.XOpenDisplay.restype = ctypes.c_void_p
        _xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        _xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        _xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        _xlib.XGetImage.restype = ctypes.POINTER(_XImage)
        _xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                    ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        _xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        _xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return _xlib


def _connection(display_name):
    if display_name not in _connections:
        handle = _lib().XOpenDisplay(display_name.encode())
        if not handle:
            raise RuntimeError(f"cannot open X display {display_name}")
        _connections[display_name] = handle
    return _connections[display_name]


def disconnect(display_name):
    """Drops the connection to a display before its server goes (Xlib exits on a lost server)."""
    handle = _connections.pop(display_name, None)
    if handle:
        _lib().XCloseDisplay(handle)


class Image:
    """An RGB picture of a screen rectangle; (0, 0) is its top-left corner."""

    def __init__(self, left, top, width, height, rgb):
        self.left, self.top, self.width, self.height = left, top, width, height
        self._rgb = rgb

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self._rgb[at:at + 3])

    def mean_luminance(self):
        """How light the picture is on the whole, 0 to 255 (every fourth pixel of every fourth row):
        a dark dialog or menu is well below 100, a light page well above 150."""
        points = [self.pixel(x, y) for y in range(0, self.height, 4) for x in range(0, self.width, 4)]
        return sum(0.2126 * r + 0.7152 * g + 0.0722 * b for r, g, b in points) / len(points)

    def bounding_box(self, predicate):
        """The smallest (left, top, right, bottom) holding every pixel for which predicate(rgb) holds."""
        xs, ys = [], []
        for y in range(self.height):
            row = y * self.width * 3
            for x in range(self.width):
                at = row + x * 3
                if predicate((self._rgb[at], self._rgb[at + 1], self._rgb[at + 2])):
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        return min(xs), min(ys), max(xs), max(ys)


    def region_box(self, start, predicate):
        """The bounding box of the 4-connected region of pixels for which predicate(rgb) holds that
        contains `start` (x, y); None when predicate does not hold there."""
        if not predicate(self.pixel(*start)):
            return None
        seen = {start}
        todo = [start]
        left = right = start[0]
        top = bottom = start[1]
        while todo:
            x, y = todo.pop()
            left, right, top, bottom = min(left, x), max(right, x), min(top, y), max(bottom, y)
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if 0 <= nx < self.width and 0 <= ny < self.height and (nx, ny) not in seen \
                        and predicate(self.pixel(nx, ny)):
                    seen.add((nx, ny))
                    todo.append((nx, ny))
        return left, top, right, bottom


def grab(display_name, left, top, width, height):
    """Copies a rectangle of the screen of `display_name` (24-bit TrueColor, as Xvfb runs here)."""
    lib = _lib()
    handle = _connection(display_name)
    lib.XSync(handle, 0)
    image = lib.XGetImage(handle, lib.XDefaultRootWindow(handle), left, top, width, height, _ALL_PLANES, _ZPIXMAP)
    if not image:
        raise RuntimeError("XGetImage failed")
    try:
        xi = image.contents
        if xi.bits_per_pixel != 32:
            raise RuntimeError(f"unexpected {xi.bits_per_pixel} bits per pixel")
        raw = ctypes.string_at(xi.data, xi.bytes_per_line * height)
        rgb = bytearray(width * height * 3)
        for y in range(height):
            row = raw[y * xi.bytes_per_line: y * xi.bytes_per_line + width * 4]
            out = y * width * 3
            # ZPixmap on little-endian TrueColor: bytes B, G, R, X.
            rgb[out + 0:out + width * 3:3] = row[2::4]
            rgb[out + 1:out + width * 3:3] = row[1::4]
            rgb[out + 2:out + width * 3:3] = row[0::4]
        return Image(left, top, width, height, bytes(rgb))
    finally:
        xi.f.destroy_image(image)


def save_png(display_name, path):
    """A screenshot of the whole screen, the way a person would look at it."""
    subprocess.run(["import", "-window", "root", path], env={"DISPLAY": display_name, "PATH": "/usr/bin:/bin"},
                   check=True, timeout=30, capture_output=True)
