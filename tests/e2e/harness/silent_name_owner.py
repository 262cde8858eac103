"""A client of a D-Bus bus that owns a well-known name and never answers a call to it: a
running copy that hangs, in a few lines of D-Bus's wire protocol (its message and authentication
protocols), so the tests need no D-Bus module."""

import os
import re
import socket
import struct

_BUS = ("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus")
_DO_NOT_QUEUE = 0x4


def _pad(buf, alignment):
    buf.extend(b"\0" * (-len(buf) % alignment))


def _string(buf, text):
    data = text.encode()
    _pad(buf, 4)
    buf.extend(struct.pack("<I", len(data)) + data + b"\0")


def _signature(buf, text):
    data = text.encode()
    buf.extend(bytes([len(data)]) + data + b"\0")


def method_call(serial, destination, path, interface, member, signature="", body=b""):
    """One little-endian METHOD_CALL message."""
    fields = bytearray()
    for code, kind, value in ((1, "o", path), (2, "s", interface), (3, "s", member), (6, "s", destination),
                              (8, "g", signature)):
        if kind == "g" and not value:
            continue
        _pad(fields, 8)  # header fields start 16 bytes in, so alignment within them is the message's
        fields.append(code)
        _signature(fields, kind)
        (_signature if kind == "g" else _string)(fields, value)
    message = bytearray(b"l\x01\x00\x01" + struct.pack("<III", len(body), serial, len(fields)) + fields)
    _pad(message, 8)
    return bytes(message + body)


def _socket_path(address):
    found = re.match(r"unix:path=([^,;]+)", address)
    if not found:
        raise ValueError(f"not a unix:path address: {address}")
    return found.group(1)


class SilentNameOwner:
    def __init__(self, address, name):
        self.address, self.name = address, name
        self._socket = None

    def start(self):
        """Connects, authenticates as this user and asks for the name; whether it was granted
        is for the caller to check on the bus (GetNameOwner)."""
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        sock.settimeout(10)
        sock.connect(_socket_path(self.address))
        sock.sendall(b"\0AUTH EXTERNAL " + str(os.getuid()).encode().hex().encode() + b"\r\n")
        if not sock.recv(4096).startswith(b"OK "):
            raise RuntimeError("the bus refused the authentication")
        sock.sendall(b"BEGIN\r\n")
        sock.sendall(method_call(1, *_BUS, "Hello"))
        body = bytearray()
        _string(body, self.name)
        body.extend(struct.pack("<I", _DO_NOT_QUEUE))
        sock.sendall(method_call(2, *_BUS, "RequestName", "su", bytes(body)))
        # From here on nothing is read: the bus's answers and every call wait unanswered.
        self._socket = sock
        return self

    def stop(self):
        if self._socket:
            self._socket.close()
            self._socket = None
