"""One copy per desktop session: a later start hands over to the running copy on the session
bus and ends; without a usable bus every copy runs on its own."""

import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

from harness import Program, ProgramTestCase, wait_until
from harness import processes, windows
from harness.silent_name_owner import SilentNameOwner
from harness.site import site_address, start_site
from harness.windows import RootMessages

BUS_NAME = "com.qiro.desktop.SingleInstance"
OBJECT_PATH = "/com/qiro/desktop/SingleInstance"
INTERFACE = "org.SingleInstance.DBus"
HANDED_OVER_WITHIN = 20  # s; a bound for a wait, not a speed requirement
FORWARD_LIMIT = 10  # s a later copy waits for the running copy's answer

def parse_handoffs(text):
    """(argv, cwd) of every ExecuteCallback call in dbus-monitor's text output."""
    calls = []
    for block in re.split(r"^method call ", text, flags=re.M)[1:]:
        argv, cwd, in_array = [], None, False
        for line in block.splitlines()[1:]:
            item = line.strip()
            if item == "array [":
                in_array = True
            elif item == "]":
                in_array = False
            elif item.startswith('string "') and item.endswith('"'):
                value = item[len('string "'):-1]
                if in_array:
                    argv.append(value)
                else:
                    cwd = value
        calls.append((argv, cwd))
    return calls


class SingleInstance(ProgramTestCase):
    def another_home(self):
        # Each run keeps its output files in its home, so copies that run side by side get
        # homes of their own; the bus is what they share.
        home = tempfile.mkdtemp(prefix="qiro-home-")
        self.addCleanup(shutil.rmtree, home, True)
        return home

    def start_copy(self, **kwargs):
        kwargs.setdefault("home", self.another_home())
        return self.program(**kwargs)

    def bus_tool(self, *argv, check=True):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DBUS_SESSION_BUS_ADDRESS": self.bus.address}
        result = subprocess.run(list(argv), env=env, capture_output=True, text=True, timeout=15)
        if check and result.returncode != 0:
            raise AssertionError(f"{argv[0]} failed ({result.returncode}): {result.stderr.strip()}")
        return result

    def call_execute_callback(self, *body, check=True):
        return self.bus_tool("dbus-send", "--session", "--print-reply", f"--dest={BUS_NAME}", OBJECT_PATH,
                             f"{INTERFACE}.ExecuteCallback", *body, check=check)

    def name_owner_pid(self):
        """The process that owns the bus name, or None."""
        result = self.bus_tool("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                               "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                               f"string:{BUS_NAME}", check=False)
        found = re.search(r"uint32 (\d+)", result.stdout)
        return int(found.group(1)) if found else None

    def minimise(self, run, window):
        self.display.run("xdotool", "windowminimize", str(window))
        wait_until(lambda: not run.geometry(window).mapped, 10, 0.05, "the window to be minimised")

    def brought_forward(self, run, window):
        return (run.geometry(window).mapped
                and "_NET_WM_STATE_HIDDEN" not in windows.window_states(self.display, window)
                and self.display.run("xdotool", "getactivewindow", check=False).strip() == str(window))

    def hand_off_and_wait_forward(self, run, window):
        """Minimises `window`, hands off to `run` as a later copy would and waits for the window
        to come forward again."""
        self.minimise(run, window)
        answer = self.call_execute_callback("array:string:qiro", "string:/home")
        self.assertIn("method return", answer.stdout)
        wait_until(lambda: self.brought_forward(run, window), 10, 0.05, "the window to come forward")

    def assert_only_window(self, run, window):
        # A search of the window tree can miss a window while others change on the display;
        # a miss reads as "no window", never as a second one, so reading again is safe.
        wait_until(lambda: run.windows() == [window], 5, 0.05, f"{window} to be the only window of {run.pid}")

    def assert_handed_over(self, later):
        self.assertEqual(later.wait(HANDED_OVER_WITHIN), 0, later.stderr())
        self.assertEqual(later.stdout(), "")
        self.assertEqual(later.stderr(), "")

    def test_second_start_brings_the_minimised_window_forward_and_ends_with_0(self):
        first = self.program()
        window = first.wait_for_window()
        self.assertEqual(self.name_owner_pid(), first.pid)
        self.minimise(first, window)

        later = self.start_copy()
        self.assert_handed_over(later)
        wait_until(lambda: self.brought_forward(first, window), 10, 0.05, "the first window to come forward")
        self.assert_only_window(first, window)
        self.assertTrue(first.running())

    def test_a_copy_that_hands_over_never_reaches_for_the_site(self):
        site = start_site(self, {"/": "<!DOCTYPE html><title>lobby</title>"})
        first = self.program()
        first.wait_for_window()
        wait_until(lambda: site.requests("/"), 30, 0.05, "the first copy to load the site")
        seen = len(site.connections())
        later = self.start_copy()
        self.assert_handed_over(later)
        # The site server takes connections in the order they came: once the test's own request
        # is in, a probe the later copy made would be in too.
        with socket.create_connection(site_address(), timeout=10) as sentinel:
            sentinel.sendall(b"GET /sentinel HTTP/1.1\r\nHost: site\r\nConnection: close\r\n\r\n")
            wait_until(lambda: site.requests("/sentinel"), 10, 0.02, "the sentinel request")
        others = [c for c in site.connections()[seen:] if not any(r.path == "/sentinel" for r in c.requests)]
        self.assertEqual(others, [], "the later copy opened a connection to the site")

    def test_copies_started_at_the_same_moment_leave_one_window(self):
        copies = [self.start_copy() for _ in range(3)]
        wait_until(lambda: sum(not c.running() for c in copies) >= 2, 30, 0.05, "all copies but one to end")
        ended = [c for c in copies if not c.running()]
        running = [c for c in copies if c.running()]
        self.assertEqual(len(running), 1)
        for copy in ended:
            self.assert_handed_over(copy)
        survivor = running[0]
        window = survivor.wait_for_window()
        # One hand-off more, after all of theirs: the survivor's main thread takes requests in the
        # order they came and the X server and window manager in theirs, so a window that the
        # earlier ones made is on the screen by the time this one brings the window forward.
        self.hand_off_and_wait_forward(survivor, window)
        self.assert_only_window(survivor, window)
        self.assertEqual(self.name_owner_pid(), survivor.pid)

    def test_object_describes_the_hand_off_method(self):
        first = self.program()
        first.wait_for_window()
        xml = self.bus_tool("gdbus", "introspect", "--session", "--dest", BUS_NAME, "--object-path", OBJECT_PATH,
                            "--xml").stdout
        node = ElementTree.fromstring(xml[xml.index("<node"):])
        interfaces = {i.get("name"): i for i in node.findall("interface")}
        self.assertEqual(set(interfaces), {INTERFACE, "org.freedesktop.DBus.Introspectable",
                                           "org.freedesktop.DBus.Peer", "org.freedesktop.DBus.Properties"})
        ours = interfaces[INTERFACE]
        self.assertEqual([m.get("name") for m in ours.findall("method")], ["ExecuteCallback"])
        self.assertEqual(ours.findall("signal") + ours.findall("property"), [])
        args = [(a.get("name"), a.get("type"), a.get("direction")) for a in ours.find("method").findall("arg")]
        self.assertEqual(args, [("argv", "as", "in"), ("cwd", "s", "in")])

    def test_call_with_another_body_is_refused_and_changes_nothing(self):
        first = self.program()
        window = first.wait_for_window()
        self.minimise(first, window)
        # Every request to bring a window forward goes to the window manager as a message on the
        # root window; counting them tells which calls asked for one.
        messages = RootMessages(self.display, os.path.join(self.another_home(), "root-messages.log"))
        self.addCleanup(messages.stop)
        messages.start()
        bodies = {
            "no arguments": [],
            "a string": ["string:/home"],
            "only the list": ["array:string:qiro"],
            "swapped": ["string:/home", "array:string:qiro"],
            "one too many": ["array:string:qiro", "string:/home", "uint32:1"],
            "list of another type": ["array:int32:1", "string:/home"],
        }
        for label, body in bodies.items():
            with self.subTest(label):
                answer = self.call_execute_callback(*body, check=False)
                self.assertNotEqual(answer.returncode, 0, answer.stdout)
                self.assertIn("Error org.freedesktop.DBus.Error.", answer.stderr)
        self.assertFalse(first.geometry(window).mapped, "a refused call brought the window forward")
        self.assertTrue(first.running())

        # The copy still serves: a well-formed call is answered and brings the window back. The
        # copy's main thread takes requests in the order they came, so a request that a refused
        # call made went to the window manager before this one's.
        answer = self.call_execute_callback("array:string:qiro", "string:/home")
        self.assertIn("method return", answer.stdout)
        wait_until(lambda: self.brought_forward(first, window), 10, 0.05, "the window to come forward")
        self.assertEqual(messages.count("_NET_ACTIVE_WINDOW", window), 1, "a refused call asked for the window")

    def test_without_a_usable_bus_every_copy_runs_on_its_own(self):
        cases = {
            "address that does not parse": {"bus": None,
                                            "extra_env": {"DBUS_SESSION_BUS_ADDRESS": "this is not an address"}},
            # No variable: the runtime folder's "bus" socket, and there is none.
            "no bus in the runtime folder": {"bus": None},
        }
        site = start_site(self, {"/": "<!DOCTYPE html><title>site</title>"})
        for label, options in cases.items():
            with self.subTest(label):
                loaded = len(site.requests("/"))
                copies = [self.start_copy(**options) for _ in range(2)]
                found = [c.wait_for_window() for c in copies]
                # Both have come all the way, each to the site.
                wait_until(lambda: len(site.requests("/")) >= loaded + 2, 30, 0.05, "both copies to load the site")
                for copy, window in zip(copies, found):
                    self.assertTrue(copy.running(), copy.stderr())
                    self.assert_only_window(copy, window)
                    self.assertEqual((copy.stdout(), copy.said()), ("", []))
                for copy in copies:
                    copy.stop()

    def test_diagnostic_says_why_there_is_no_hand_off_when_asked_for(self):
        run = self.start_copy(bus=None, extra_env={"G_MESSAGES_DEBUG": "single-instance"})
        run.wait_for_window()
        said = run.stdout() + run.stderr()  # GLib writes debug messages to standard output
        self.assertIn("session bus unavailable", said)
        self.assertIn("launching normally", said)

    def test_runtime_folder_bus_is_used_without_the_variable(self):
        # An empty variable names no bus at all: it counts as unset.
        for label, variable in {"unset": {}, "empty": {"DBUS_SESSION_BUS_ADDRESS": ""}}.items():
            with self.subTest(label):
                runtime = tempfile.mkdtemp(prefix="qiro-run-")
                self.addCleanup(shutil.rmtree, runtime, True)
                self.session_bus(socket_path=os.path.join(runtime, "bus"))

                options = {"bus": None, "extra_env": {"XDG_RUNTIME_DIR": runtime, **variable}}
                first = self.start_copy(**options)
                window = first.wait_for_window()
                self.assert_handed_over(self.start_copy(**options))
                self.assert_only_window(first, window)
                first.stop()

    def test_after_the_first_copy_has_ended_a_new_start_is_the_first(self):
        first = self.program()
        window = first.wait_for_window()
        self.display.run("wmctrl", "-i", "-c", str(window))
        self.assertEqual(first.wait(20), 0)
        self.assertIsNone(self.name_owner_pid(), "the name outlived its owner's exit")

        second = self.start_copy()
        second.wait_for_window()
        self.assertEqual(self.name_owner_pid(), second.pid)
        self.assert_handed_over(self.start_copy())
        self.assertTrue(second.running())

    def watch_handoffs(self):
        """A function that gives the ExecuteCallback calls (argv, cwd) seen on the bus from now on,
        once dbus-monitor is watching; the copy that owns the name must answer until then."""
        log_path = os.path.join(self.another_home(), "monitor.log")
        with open(log_path, "wb") as log:
            monitor = processes.spawn(["dbus-monitor", "--address", self.bus.address,
                                       f"type='method_call',interface='{INTERFACE}',member='ExecuteCallback'"],
                                      stdout=log, stderr=subprocess.DEVNULL)
        self.addCleanup(processes.stop, monitor)
        probe = (["monitor-ready"], "")

        def seen():
            with open(log_path, encoding="utf-8") as f:  # strict: everything on the bus is UTF-8
                return parse_handoffs(f.read())

        def monitor_sees_a_probe():
            # Nothing says when the monitor starts watching: call until it has seen one.
            self.call_execute_callback("array:string:" + probe[0][0], "string:" + probe[1])
            return probe in seen()

        wait_until(monitor_sees_a_probe, 20, 0.2, "dbus-monitor to see a call")
        return lambda: [call for call in seen() if call != probe]

    def test_later_copy_sends_its_arguments_and_directory(self):
        first = self.program()
        first.wait_for_window()
        handoffs = self.watch_handoffs()

        # A shell moves into a folder, removes it and becomes the program, whose working
        # directory is then gone.
        gone = tempfile.mkdtemp(prefix="qiro-gone-")
        self.addCleanup(shutil.rmtree, gone, True)
        from_gone = Program("/bin/sh", self.another_home(), display=self.display, bus=self.bus,
                            args=["-c", 'cd "$1" && rmdir "$1" && shift && exec "$0" "$@"', self.executable, gone,
                                  b"caf\xe9", "", "\u043f\u0440\u0438\u0432\u0435\u0442", b"\xe2\x82"])
        self.addCleanup(from_gone.stop)
        self.assert_handed_over(from_gone.start())

        plain_home = self.another_home()
        self.assert_handed_over(self.start_copy(home=plain_home))

        both = wait_until(lambda: len(handoffs()) >= 2 and handoffs(), 10, 0.05, "both hand-offs on the bus")
        self.assertEqual(both, [
            ([self.executable, "caf\ufffd", "", "\u043f\u0440\u0438\u0432\u0435\u0442", "\ufffd"], ""),
            ([self.executable], os.path.realpath(plain_home)),
        ])

    def test_later_copy_waits_for_an_unresponsive_copy_and_fails_when_it_vanishes(self):
        first = self.program()
        first.wait_for_window()
        handoffs = self.watch_handoffs()
        os.kill(first.pid, signal.SIGSTOP)
        later = self.start_copy()
        # Its call is on the bus and nobody will answer it: from here on the later copy waits.
        wait_until(handoffs, 20, 0.05, "the later copy's call on the bus")
        self.assertTrue(later.running(), "the later copy gave up waiting on its own")
        os.kill(first.pid, signal.SIGKILL)
        self.assertEqual(later.wait(20), 101)
        self.assertRegex(later.stderr(), r"\Aerror while running the application: facility single-instance: "
                                         r"failed to forward arguments to the running instance: \S.*\n\Z")
        # What ended the wait is the running copy's going, not a time limit of the later copy's own.
        self.assertIn("recipient disconnected", later.stderr())
        self.assertEqual(later.windows(), [])

    def test_later_copy_gives_up_on_a_name_owner_that_never_answers(self):
        owner = SilentNameOwner(self.bus.address, BUS_NAME).start()
        self.addCleanup(owner.stop)
        wait_until(lambda: self.name_owner_pid() == os.getpid(), 15, 0.05, "the silent owner to hold the name")
        later = self.start_copy()
        started = time.monotonic()
        self.assertEqual(later.wait(FORWARD_LIMIT + HANDED_OVER_WITHIN), 101, later.stderr())
        print(f"\nthe later copy stopped after {time.monotonic() - started:.1f} s", flush=True)
        self.assertRegex(later.stderr(), r"\Aerror while running the application: facility single-instance: "
                                         r"failed to forward arguments to the running instance: "
                                         r"Timeout was reached\n\Z")
        self.assertEqual(later.windows(), [])


if __name__ == "__main__":
    unittest.main()
