"""Watching the desktop's startup notifications as a launcher does: the messages programs send
the root window (_NET_STARTUP_INFO_BEGIN, then _NET_STARTUP_INFO, 20 bytes at a time, up to a
NUL), read straight from the X server through libX11."""

import ctypes
import select

from .screen import _lib
from .waits import wait_until

_PROPERTY_CHANGE_MASK = 1 << 22
_CLIENT_MESSAGE = 33


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                # A union of 20 chars, 10 shorts and 5 longs in C: aligned as the longs.
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


class StartupListener:
    """Collects the startup notification messages sent on a display from the moment it starts."""

    def __init__(self, display_name):
        self._lib = _lib()
        lib = self._lib
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        lib.XConnectionNumber.argtypes = [ctypes.c_void_p]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
        self._display = lib.XOpenDisplay(display_name.encode())
        if not self._display:
            raise RuntimeError(f"cannot open X display {display_name}")
        self._begin = lib.XInternAtom(self._display, b"_NET_STARTUP_INFO_BEGIN", 0)
        self._more = lib.XInternAtom(self._display, b"_NET_STARTUP_INFO", 0)
        lib.XSelectInput(self._display, lib.XDefaultRootWindow(self._display), _PROPERTY_CHANGE_MASK)
        lib.XSync(self._display, 0)  # listening from here on
        self._partial = {}  # sending window -> bytes so far
        self.messages = []

    def close(self):
        if self._display:
            self._lib.XCloseDisplay(self._display)
            self._display = None

    def _read(self):
        fd = self._lib.XConnectionNumber(self._display)
        select.select([fd], [], [], 0.05)
        event = _Event()
        while self._lib.XPending(self._display):
            self._lib.XNextEvent(self._display, ctypes.byref(event))
            if event.type != _CLIENT_MESSAGE or event.client.format != 8:
                continue
            kind, sender = event.client.message_type, event.client.window
            if kind not in (self._begin, self._more):
                continue
            if kind == self._begin:
                self._partial[sender] = b""
            chunk = ctypes.string_at(ctypes.addressof(event.client) + _ClientMessage.data.offset, 20)
            text = self._partial.get(sender, b"") + chunk
            if b"\0" in text:
                self.messages.append(text.split(b"\0", 1)[0].decode("utf-8", "replace"))
                self._partial.pop(sender, None)
            else:
                self._partial[sender] = text

    def wait_for(self, predicate, timeout=20, what="a startup notification message"):
        """The first message for which predicate holds, once it has been sent."""
        def found():
            self._read()
            return next((m for m in self.messages if predicate(m)), None)
        return wait_until(found, timeout, 0, what)
