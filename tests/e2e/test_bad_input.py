"""Input nobody here controls, end to end: method calls from other processes on the session bus
and a window-state file that is huge or nested without end. The program keeps running, keeps
its window, starts with its defaults where the input is unusable, and stays within the memory
of a normal start.

The bus client is a small D-Bus implementation on a plain socket: dbus-send and gdbus refuse to
send ill-formed strings, and one command-line argument (128 KiB at most) cannot hold 100 000
strings."""

import os
import re
import socket
import struct
import tempfile
import unittest

from harness import ProgramTestCase, wait_until
from harness.site import wait_for_offline

BUS_NAME = "com.qiro.desktop.SingleInstance"
OBJECT_PATH = "/com/qiro/desktop/SingleInstance"
INTERFACE = "org.SingleInstance.DBus"
DEFAULT_SIZE = (1280, 800)
MIB = 1024 * 1024


# --- D-Bus messages, little-endian, as the wire protocol has them ---------------------------

def split_signature(signature):
    """The complete types of a signature: "a{sv}s" gives ["a{sv}", "s"]."""
    types, i = [], 0
    while i < len(signature):
        j = i
        while signature[j] == "a":
            j += 1
        if signature[j] in "({":
            depth = 0
            while True:
                depth += signature[j] in "({"
                depth -= signature[j] in ")}"
                j += 1
                if depth == 0:
                    break
        else:
            j += 1
        types.append(signature[i:j])
        i = j
    return types


def alignment(type_code):
    return {"y": 1, "g": 1, "v": 1, "n": 2, "q": 2, "(": 8, "{": 8, "x": 8, "t": 8, "d": 8}.get(type_code[0], 4)


class Writer:
    def __init__(self):
        self.data = bytearray()

    def pad(self, boundary):
        self.data += b"\0" * (-len(self.data) % boundary)

    def value(self, type_code, value):
        """Appends `value`; strings may be given as bytes, to send them exactly as they are."""
        kind = type_code[0]
        self.pad(alignment(type_code))
        if kind in "so":
            raw = value if isinstance(value, bytes) else value.encode()
            self.data += struct.pack("<I", len(raw)) + raw + b"\0"
        elif kind == "g":
            raw = value.encode()
            self.data += struct.pack("<B", len(raw)) + raw + b"\0"
        elif kind == "y":
            self.data += struct.pack("<B", value)
        elif kind in "ub":
            self.data += struct.pack("<I", value)
        elif kind == "i":
            self.data += struct.pack("<i", value)
        elif kind == "v":
            inner_type, inner = value
            self.value("g", inner_type)
            self.value(inner_type, inner)
        elif kind in "({":
            for member_type, member in zip(split_signature(type_code[1:-1]), value):
                self.value(member_type, member)
        elif kind == "a":
            element = type_code[1:]
            length_at = len(self.data)
            self.data += b"\0\0\0\0"
            self.pad(alignment(element))
            start = len(self.data)
            for item in (value.items() if isinstance(value, dict) else value):
                self.value(element, item)
            self.data[length_at:length_at + 4] = struct.pack("<I", len(self.data) - start)
        else:
            raise ValueError(f"type {type_code} is not written here")

    def values(self, signature, values):
        for type_code, value in zip(split_signature(signature), values):
            self.value(type_code, value)
        return bytes(self.data)


def method_call(serial, destination, path, interface, member, signature="", body=()):
    payload = Writer().values(signature, body) if signature else b""
    fields = [(1, ("o", path)), (3, ("s", member)), (6, ("s", destination))]
    if interface:
        fields.append((2, ("s", interface)))
    if signature:
        fields.append((8, ("g", signature)))
    header = Writer()
    header.values("yyyyuua(yv)", [ord("l"), 1, 0, 1, len(payload), serial, fields])
    header.pad(8)
    return bytes(header.data) + payload


class BusClient:
    """One connection to the session bus: authenticated, said Hello, sends calls and waits for
    their answers (every wait bounded)."""

    def __init__(self, address, timeout=15):
        path = re.search(r"unix:path=([^,;]+)", address).group(1)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(timeout)
        self.sock.connect(path)
        self.buffer = b""
        self.serial = 0
        self.sock.sendall(b"\0AUTH EXTERNAL " + str(os.getuid()).encode().hex().encode() + b"\r\n")
        if not self._line().startswith(b"OK "):
            raise AssertionError("the bus refused EXTERNAL authentication")
        self.sock.sendall(b"BEGIN\r\n")
        self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello")

    def close(self):
        self.sock.close()

    def _line(self):
        while b"\r\n" not in self.buffer:
            self._read()
        line, self.buffer = self.buffer.split(b"\r\n", 1)
        return line

    def _read(self):
        chunk = self.sock.recv(65536)
        if not chunk:
            raise ConnectionError("the bus closed the connection")
        self.buffer += chunk

    def _exactly(self, size):
        while len(self.buffer) < size:
            self._read()
        data, self.buffer = self.buffer[:size], self.buffer[size:]
        return data

    def _message(self):
        """(type, reply serial, error name) of the next message."""
        fixed = self._exactly(16)
        kind, body_length, fields_length = fixed[1], struct.unpack_from("<I", fixed, 4)[0], struct.unpack_from("<I", fixed, 12)[0]
        fields = self._exactly(fields_length + (-(16 + fields_length) % 8))
        self._exactly(body_length)
        reply_serial, error_name, at = None, None, 0
        while at < fields_length:
            at += -at % 8
            code, sig_length = fields[at], fields[at + 1]
            sig = fields[at + 2:at + 2 + sig_length].decode()
            at += 3 + sig_length
            # The fields start at offset 16 of the message, so offsets into them align alike.
            if sig == "u":
                at += -at % 4
                if code == 5:
                    reply_serial = struct.unpack_from("<I", fields, at)[0]
                at += 4
            elif sig in "so":
                at += -at % 4
                length = struct.unpack_from("<I", fields, at)[0]
                if code == 4:
                    error_name = fields[at + 4:at + 4 + length].decode()
                at += 5 + length
            elif sig == "g":
                at += 2 + fields[at]
        return kind, reply_serial, error_name

    def call(self, destination, path, interface, member, signature="", body=()):
        """"return", or the error's name; a ConnectionError when the bus drops the connection."""
        self.serial += 1
        self.sock.sendall(method_call(self.serial, destination, path, interface, member, signature, body))
        while True:
            kind, reply_serial, error_name = self._message()
            if reply_serial == self.serial and kind in (2, 3):
                return "return" if kind == 2 else error_name


# --- memory of the program's own process ----------------------------------------------------

def memory(pid):
    """(peak RSS, PSS) of one process, in bytes."""
    with open(f"/proc/{pid}/status") as f:
        peak = int(re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1)) * 1024
    with open(f"/proc/{pid}/smaps_rollup") as f:
        pss = int(re.search(r"^Pss:\s+(\d+) kB", f.read(), re.M).group(1)) * 1024
    return peak, pss


class BadInput(ProgramTestCase):
    def state_folder(self, home):
        return os.path.join(home, ".config", "com.qiro.desktop")

    def started(self, home):
        run = self.program(home=home)
        window = run.wait_for_window()
        # Memory is read at the same point of every start: once the splash page shows that there
        # is no site here, long after the start-up work (the state file's reading among it); the
        # peak covers whatever happened before.
        wait_for_offline(self, run, window)
        return run, window

    def normal_start_memory(self):
        """Peak RSS and PSS of a start with no state file, in a home of its own."""
        run, window = self.started(tempfile.mkdtemp(dir=self.home))
        used = memory(run.pid)
        self.display.run("wmctrl", "-i", "-c", str(window))
        self.assertEqual(run.wait(30), 0)
        return used

    def assert_within_normal_memory(self, used, normal):
        peak, pss = used
        normal_peak, normal_pss = normal
        print(f"\n  peak RSS {peak / MIB:.0f} MiB (normal start {normal_peak / MIB:.0f} MiB), "
              f"PSS {pss / MIB:.0f} MiB (normal {normal_pss / MIB:.0f} MiB)", flush=True)
        # Twice a normal start, and far less than reading the 100 MB would add on its own.
        self.assertLess(peak, 2 * normal_peak)
        self.assertLess(pss, 2 * normal_pss)
        self.assertLess(peak - normal_peak, 48 * MIB)

    def check_state_file(self, text_or_writer):
        normal = self.normal_start_memory()
        home = tempfile.mkdtemp(dir=self.home)
        folder = self.state_folder(home)
        os.makedirs(folder)
        path = os.path.join(folder, ".window-state.json")
        with open(path, "wb") as f:
            text_or_writer(f)

        run, window = self.started(home)
        g = run.geometry(window)
        self.assertEqual((g.width, g.height), DEFAULT_SIZE, "the unusable file was taken for a record")
        self.assert_within_normal_memory(memory(run.pid), normal)
        self.assertTrue(run.running())
        self.display.run("wmctrl", "-i", "-c", str(window))
        self.assertEqual(run.wait(30), 0)
        # At exit the window's record replaces the file, which is small again.
        self.assertLess(os.path.getsize(path), 4096)

    def test_state_file_of_100_mb_is_not_read(self):
        # A whole record in front: only the file's size tells it is not ours, so a reader
        # that read it all would accept it (whitespace may follow JSON) and restore 1100 x 700.
        record = (b'{"main": {"width": 1100, "height": 700, "x": 100, "y": 150, "prev_x": 0, "prev_y": 0, '
                  b'"maximized": false, "visible": true, "decorated": true, "fullscreen": false}}')

        def write(f):
            f.write(record)
            block = b" " * MIB
            for _ in range(100):
                f.write(block)

        self.check_state_file(write)

    def test_state_file_nested_a_million_deep_gives_the_defaults(self):
        for name, text in [("at the top", b"[" * 1_000_000),
                           ("in a member the reader skips",
                            b'{"main": {"width": 1100, "notes": ' + b"[" * 1_000_000 + b"]" * 1_000_000 + b"}}"),
                           ("never closed", b'{"main": {"width": 1100, "notes": ' + b'[{"a":' * 500_000)]:
            with self.subTest(name):
                self.check_state_file(lambda f: f.write(text))

    def test_state_file_that_is_a_pipe_gives_the_defaults(self):
        # Nothing ever writes to the pipe: a reader that waited for its end would never start.
        home = tempfile.mkdtemp(dir=self.home)
        os.makedirs(self.state_folder(home))
        os.mkfifo(os.path.join(self.state_folder(home), ".window-state.json"))
        run, window = self.started(home)
        g = run.geometry(window)
        self.assertEqual((g.width, g.height), DEFAULT_SIZE)
        self.display.run("wmctrl", "-i", "-c", str(window))
        self.assertEqual(run.wait(30), 0)

    def test_execute_callback_with_bad_bodies_keeps_the_program_and_its_window(self):
        run = self.program()
        window = run.wait_for_window()
        # (what, signature, body, whether the bus itself lets it through to the program)
        bad_bodies = [
            ("nothing", "", (), True),
            ("strings swapped", "sas", ("/home", ["qiro"]), True),
            ("two strings", "ss", ("qiro", "/home"), True),
            ("bytes for the list", "ays", (list(b"qiro"), "/home"), True),
            ("list of lists", "aass", ([["qiro"], []], "/home"), True),
            ("list in a variant", "vs", (("as", ["qiro"]), "/home"), True),
            ("a dictionary", "a{sv}s", ({"argv": ("as", ["qiro"])}, "/home"), True),
            ("one too many", "assu", (["qiro"], "/home", 1), True),
            ("a structure", "(ass)", ((["qiro"], "/home"),), True),
            ("ill-formed UTF-8 in the list", "ass", ([b"qiro\xff\xfe", b"\xc3"], "/home"), False),
            ("ill-formed UTF-8 for the folder", "ass", (["qiro"], b"/h\xedome"), False),
            ("a NUL inside a string", "ass", ([b"qi\0ro"], "/home"), False),
        ]
        for what, signature, body, delivered in bad_bodies:
            with self.subTest(what):
                client = BusClient(self.bus.address)
                try:
                    answer = client.call(BUS_NAME, OBJECT_PATH, INTERFACE, "ExecuteCallback", signature, body)
                except ConnectionError:
                    answer = None  # the bus dropped the sender of an ill-formed message
                finally:
                    client.close()
                if delivered:
                    self.assertEqual(answer, "org.freedesktop.DBus.Error.InvalidArgs")
                else:
                    self.assertNotEqual(answer, "return")
                self.assertTrue(run.running(), f"the program ended after: {what}\n{run.stderr()}")
                self.assertIn(window, run.windows())

        other_names = [(INTERFACE, "Execute"), ("org.SingleInstance.Other", "ExecuteCallback"), (None, "Missing")]
        for interface, member in other_names:
            with self.subTest(f"{interface}.{member}"):
                client = BusClient(self.bus.address)
                try:
                    answer = client.call(BUS_NAME, OBJECT_PATH, interface, member, "ass", (["qiro"], "/home"))
                finally:
                    client.close()
                self.assertTrue(answer.startswith("org.freedesktop.DBus.Error."), answer)
                self.assertTrue(run.running())

        # 100 000 arguments are a well-formed call: answered, and the window is still the one.
        client = BusClient(self.bus.address, timeout=60)
        try:
            argv = [f"--argument-{i:06d}" for i in range(100_000)]
            answer = client.call(BUS_NAME, OBJECT_PATH, INTERFACE, "ExecuteCallback", "ass", (argv, "/home"))
            self.assertEqual(answer, "return")
            # And the program still serves afterwards.
            self.assertEqual(client.call(BUS_NAME, OBJECT_PATH, INTERFACE, "ExecuteCallback", "ass",
                                         (["qiro"], "/home")), "return")
        finally:
            client.close()
        wait_until(lambda: run.windows() == [window], 10, 0.05, "the program's one window")
        self.assertTrue(run.running())
        self.display.run("wmctrl", "-i", "-c", str(window))
        self.assertEqual(run.wait(30), 0)


if __name__ == "__main__":
    unittest.main()
