"""Starting in the sessions real users have: buses that never answer or are not there, a display
named in several ways, two starts at one instant, another user on the machine listening where the
ornament might, and a browser that runs on after the ornament or fails late.

Run by CTest, one class per test, each class on an X session of its own (desktop_session.py).
"""

import os
import pwd
import signal
import socket
import subprocess
import sys
import time
import unittest

from desktop_session import (FROSTLUME, WEB_ADDRESS, DesktopSession, Ornament, TestWindows,
                             end_process, system_user, wait_for)
from ornament_case import MENU_KEYS, OrnamentTestCase, choose

# A window within this long is a start that nothing held: libdbus waits 25 s for a bus's first
# answer, and a bus that never answers held the start for good.
START_BOUND = 10

# Another user on the machine.
OTHER_USER = "frostlume-other"


class StartTestCase(OrnamentTestCase):
    def started(self, *arguments, environment=None, unset=(), command=None):
        """A start with environment added and the names in unset removed; the process."""
        env = dict(self.session.env)
        env.update(environment or {})
        for name in unset:
            env.pop(name, None)
        with open(os.path.join(self.session.root, "frostlume.log"), "ab") as log:
            process = self.session.keep(subprocess.Popen(
                command or [FROSTLUME, *arguments], stdout=log, stderr=log, env=env))
        self.addCleanup(end_process, process)
        return process

    def window_of(self, process, timeout=START_BOUND, session=None):
        session = session or self.session

        def window():
            if process.poll() is not None:
                raise AssertionError(f"frostlume ended with {process.returncode}")
            found = session.ornament_windows(process.pid)
            return found[0] if found else None

        return wait_for(window, timeout, "the ornament's window")


class MuteSocket:
    """A socket that accepts every connection and never says a word, as a stale bus address can
    name, or a bus whose daemon hangs."""

    def __init__(self, path):
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(path)
        self.server.listen(64)  # the kernel takes the connections; nobody reads them

    def close(self):
        self.server.close()


class StartBusTests(StartTestCase):
    """No bus holds the start or a signal, and none is ever launched."""

    def stopped_bus_daemon(self):
        """A real session bus whose daemon is stopped, as a debugger or a frozen session
        leaves it; its address."""
        path = os.path.join(self.session.root, "stopped-bus")
        config = os.path.join(self.session.root, "stopped-bus.conf")
        with open(config, "w") as out:
            out.write(f"<busconfig><type>session</type><listen>unix:path={path}</listen>"
                      "<auth>EXTERNAL</auth><policy context='default'><allow own='*'/>"
                      "<allow send_destination='*'/></policy></busconfig>\n")
        daemon = self.session.start_process("dbus-daemon", "--nofork", "--nopidfile",
                                            f"--config-file={config}", name="stopped-bus")
        self.addCleanup(lambda: (daemon.send_signal(signal.SIGCONT), end_process(daemon)))
        wait_for(lambda: os.path.exists(path), 10, "the bus's socket")
        daemon.send_signal(signal.SIGSTOP)
        return f"unix:path={path}"

    def test_a_bus_that_never_answers_holds_neither_the_window_nor_a_signal(self):
        mute_path = os.path.join(self.session.root, "mute-bus")
        mute = MuteSocket(mute_path)
        self.addCleanup(mute.close)
        for what, environment in (
                ("a mute session bus", lambda: {"DBUS_SESSION_BUS_ADDRESS":
                                                f"unix:path={mute_path}"}),
                ("a mute system bus", lambda: {"DBUS_SYSTEM_BUS_ADDRESS":
                                               f"unix:path={mute_path}"}),
                ("a stopped bus daemon", lambda: {"DBUS_SESSION_BUS_ADDRESS":
                                                  self.stopped_bus_daemon()})):
            with self.subTest(what):
                process = self.started(environment=environment())
                ornament = Ornament.attach(self.session, process, self.window_of(process))
                wait_for(lambda: ornament.scene_differs_from(self.session.background), 10,
                         "the scene")
                process.send_signal(signal.SIGTERM)
                self.assertEqual(process.wait(5), 0)

    def test_a_session_without_a_bus_gets_none_launched(self):
        # No address and no bus in the runtime folder: libdbus would run dbus-launch to make one.
        trace = os.path.join(self.session.root, "programs.trace")
        tracer = self.started(command=["strace", "-f", "-qq", "-e", "trace=execve", "-o", trace,
                                       FROSTLUME], unset=["DBUS_SESSION_BUS_ADDRESS"])
        wait_for(self.session.ornament_windows, START_BOUND + 5, "the window")
        program = int(wait_for(lambda: self.session.run("pgrep", "-P", str(tracer.pid),
                                                        check=False).split(), 5, "the program")[0])
        os.kill(program, signal.SIGTERM)
        self.assertEqual(tracer.wait(10), 0)
        with open(trace) as lines:
            started = [line for line in lines if "execve(" in line]
        self.assertFalse([line for line in started if "dbus-launch" in line], "".join(started))


class InstanceTests(StartTestCase):
    """One ornament per display and user, however the display is named and however many start
    at once; nobody else's listener is ever asked."""

    def test_one_ornament_per_display_however_it_is_named(self):
        number = self.session.display.lstrip(":")
        first = self.started(environment={"DISPLAY": f":{number}"})
        window = self.window_of(first)
        cases = [(":N.0", [], f":{number}.0"),
                 ("unix/:N", [], f"unix/:{number}"),
                 ("-display :N with another DISPLAY", ["-display", f":{number}"], ":99999")]
        # "unix:N" up to libxcb 1.15; from 1.16 on the socket's path instead, and "unix:N" opens
        # nothing for any X program.
        spelled = [("unix:N", f"unix:{number}"),
                   ("the socket's path", f"/tmp/.X11-unix/X{number}")]
        opened = [(what, display) for what, display in spelled
                  if self.session.run("xprop", "-root", "-display", display, check=False)]
        self.assertTrue(opened, "the X library opens one of the spellings")
        cases += [(what, [], display) for what, display in opened]
        for what, arguments, display in cases:
            with self.subTest(what):
                second = self.started(*arguments, environment={"DISPLAY": display})
                self.assertEqual(second.wait(10), 0)
                self.assertEqual(self.session.ornament_windows(), [window], "no second window")

    def test_the_display_option_opens_the_display_it_names(self):
        other = DesktopSession(compositor=False, window_manager=False).start()
        self.addCleanup(other.close)
        running = self.started()
        self.window_of(running)
        # Named by -display, while DISPLAY names the display where one runs already.
        there = self.started("-display", other.display)
        window = self.window_of(there, session=other)
        # The probe watches the stacking of that display, not DISPLAY's: a window over the
        # probe point there stops the scene.
        x, y, _, _ = other.window_geometry(window)
        cover = TestWindows(other)
        self.addCleanup(cover.stop)
        cover.create("cover", x + 73, y + 38, 5, 5, override=True)
        cover.command("map", "cover")
        time.sleep(0.6)  # past the wake that finds it covered

        def content():
            png = subprocess.run(["/usr/bin/import", "-window", str(window), "png:-"],
                                 env=other.env, capture_output=True, timeout=20,
                                 check=True).stdout
            return png

        before = content()
        time.sleep(1.5)
        self.assertEqual(content(), before, "covered on its own display, the scene stands")

    def test_a_server_that_ends_with_its_last_client_keeps_the_ornament(self):
        # Started with -terminate, the server ends when its last client leaves, as a bare server
        # resets and refuses connections meanwhile: the start's own look at the display must not
        # be that client, or Qt finds no server and aborts. The test asks the server nothing
        # before the ornament has shown its first frame, or its own client would be the last.
        bare = DesktopSession(compositor=False, window_manager=False)
        self.addCleanup(bare.close)
        bare.server_options = ["-terminate"]
        bare._start_x_server()
        log = os.path.join(self.session.root, "frostlume.log")
        there = self.started("-display", bare.display,
                             environment={"FROSTLUME_REPORT_FIRST_FRAME": "1"})

        def first_frame():
            if there.poll() is not None:
                raise AssertionError(f"frostlume ended with {there.returncode}")
            with open(log, "rb") as text:
                return b"first frame presented" in text.read()

        wait_for(first_frame, START_BOUND, "the first frame on a server with no other client")
        self.window_of(there, session=bare)

    def test_two_plain_starts_at_once_give_one_window(self):
        for attempt in range(20):
            with self.subTest(attempt=attempt):
                starts = [self.started(), self.started()]
                handed_over = wait_for(lambda: [p for p in starts if p.poll() is not None], 10,
                                       "one start to hand over")
                self.assertEqual([p.returncode for p in handed_over], [0])
                running = [p for p in starts if p not in handed_over][0]
                self.window_of(running)
                self.assertEqual(len(self.session.ornament_windows()), 1)
                running.send_signal(signal.SIGTERM)
                self.assertEqual(running.wait(10), 0)

    def test_without_a_runtime_folder_another_users_listener_swallows_no_start(self):
        if os.geteuid() != 0:
            self.skipTest("another user is made with useradd, as root")
        user = system_user(OTHER_USER)
        # The temporary folder of this start, shared as /tmp is; the session's folder lets others
        # pass through to it.
        os.chmod(self.session.root, 0o711)
        shared = os.path.join(self.session.root, "tmp")
        os.mkdir(shared)
        os.chmod(shared, 0o1777)
        heard = os.path.join(shared, "heard")
        # Every name in the shared folder where an ornament of ours might listen: its own
        # folder there, made first by the other user and open to all, with the display's socket
        # in it; Qt's runtime folder; and the names straight in the folder.
        number = self.session.display.lstrip(":")
        uid = os.geteuid()
        names = [os.path.join(shared, f"frostlume-{uid}", f"frostlume-_tmp__X11_unix_X{number}-0"
                              ".socket"),
                 os.path.join(shared, f"runtime-{pwd.getpwuid(uid).pw_name}",
                              f"frostlume-_{number}.socket"),
                 os.path.join(shared, f"frostlume-_{number}.socket")]
        listener = os.path.join(shared, "listener.py")
        with open(listener, "w") as out:
            out.write(HOSTILE_LISTENER)
        os.chmod(listener, 0o644)
        with open(os.path.join(self.session.root, "hostile.log"), "ab") as log:
            hostile = self.session.keep(subprocess.Popen(
                [sys.executable, listener, heard, *names], stdout=subprocess.PIPE, stderr=log,
                user=user.pw_uid, group=user.pw_gid, extra_groups=[], text=True))
        self.addCleanup(end_process, hostile)
        self.assertEqual(hostile.stdout.readline().strip(), "listening")
        for what, runtime in (("XDG_RUNTIME_DIR unset", None),
                              ("XDG_RUNTIME_DIR open to all", "open")):
            with self.subTest(what):
                environment = {"TMPDIR": shared}
                if runtime == "open":
                    folder = os.path.join(self.session.root, "open-runtime")
                    os.makedirs(folder, exist_ok=True)
                    os.chmod(folder, 0o755)
                    environment["XDG_RUNTIME_DIR"] = folder
                process = self.started(environment=environment,
                                       unset=[] if runtime else ["XDG_RUNTIME_DIR"])
                self.window_of(process)
                process.send_signal(signal.SIGTERM)
                self.assertEqual(process.wait(10), 0)
                with open(heard) as words:
                    self.assertEqual(words.read(), "", "the other user heard the start")


# Another user's listener at each name it is given: it answers as an ornament would (it closes the
# connection) and writes down what it heard.
HOSTILE_LISTENER = """
import os, select, socket, sys
heard, names = sys.argv[1], sys.argv[2:]
open(heard, "w").close()
os.chmod(heard, 0o666)
servers = []
for name in names:
    folder = os.path.dirname(name)
    if not os.path.isdir(folder):
        os.makedirs(folder)
        os.chmod(folder, 0o777)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(name)
    os.chmod(name, 0o777)
    server.listen(16)
    servers.append(server)
print("listening", flush=True)
while True:
    ready, _, _ = select.select(servers, [], [])
    for server in ready:
        client, _ = server.accept()
        client.settimeout(2)
        try:
            words = client.recv(256)
        except OSError:
            words = b""
        with open(heard, "a") as out:
            out.write(words.decode(errors="replace") or "(a connection)\\n")
        client.close()
"""


@unittest.skipUnless(WEB_ADDRESS, "built without a home page")
class OpenerTests(StartTestCase):
    """The browser runs on its own: the ornament's end does not end it, its late failure shows
    nothing, and asking the desktop for it holds nothing up."""

    def test_the_browser_runs_on_in_a_session_of_its_own(self):
        # A browser that the opener runs in the foreground, as xdg-open does on openbox; it says
        # what it holds, then runs on.
        report = os.path.join(self.session.root, "browser.report")
        self.stand_in("xdg-mime", "#!/bin/sh\necho browser.desktop\n")
        self.stand_in("xdg-open", f"""#!/bin/sh
fds=$(for fd in /proc/$$/fd/*; do readlink "$fd"; done | tr '\\n' ' ')
streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2 | tr '\\n' ' ')
printf '%s\\n%s\\n%s\\n%s\\n' $$ "$(ps -o sid= -p $$)" "$fds" "$streams" > "{report}.part"
mv "{report}.part" "{report}"
exec sleep 60
""")
        ornament = self.start_ornament()
        choose(ornament, MENU_KEYS["More Christmas stuff..."])
        wait_for(lambda: os.path.exists(report), 10, "the browser to start")
        with open(report) as lines:
            pid, session_id, fds, streams = [line.strip() for line in lines]
        browser = int(pid)
        self.addCleanup(lambda: subprocess.run(["kill", "-9", pid], check=False))
        self.assertNotEqual(int(session_id), os.getsid(ornament.process.pid))
        self.assertEqual(streams.split(), ["/dev/null"] * 3)
        # Besides its streams, the script and the listing's pipe: no socket (the display, the
        # instance's) and no file of the ornament's (its instance lock).
        held = [target for target in fds.split()
                if target != "/dev/null" and not target.startswith("pipe:")
                and target != os.path.join(self.session.bin, "xdg-open")]
        self.assertEqual(held, [], fds)
        self.assertEqual(self.dialogs(ornament), [])
        choose(ornament, MENU_KEYS["Exit"])
        self.assertEqual(ornament.process.wait(10), 0)
        time.sleep(0.5)
        os.kill(browser, 0)  # raises when the browser went with the ornament

    def test_a_browser_that_fails_later_shows_nothing(self):
        self.stand_in("xdg-mime", "#!/bin/sh\necho browser.desktop\n")
        started = os.path.join(self.session.root, "browser.started")
        ended = os.path.join(self.session.root, "browser.ended")
        self.stand_in("xdg-open", f'#!/bin/sh\ntouch "{started}"\nsleep 3\ntouch "{ended}"\n'
                                  "exit 4\n")
        ornament = self.start_ornament()
        choose(ornament, MENU_KEYS["More Christmas stuff..."])
        wait_for(lambda: os.path.exists(ended), 15, "the browser to fail")
        time.sleep(1)  # the ornament's look at its opener comes every 50 ms
        self.assertEqual(self.dialogs(ornament), [])

    def test_a_desktop_slow_to_name_the_browser_holds_nothing_up(self):
        self.stand_in("xdg-mime", "#!/bin/sh\nsleep 30\n")
        opened = os.path.join(self.session.root, "slow.opened")
        self.stand_in("xdg-open", f'#!/bin/sh\ntouch "{opened}"\n')
        ornament = self.start_ornament()
        choose(ornament, MENU_KEYS["More Christmas stuff..."])
        # Meanwhile the ornament answers its menu and a second start.
        time.sleep(0.3)
        ornament.open_menu()
        ornament.keys("Escape")
        wait_for(lambda: not ornament.menu_windows(), 5, "the menu to close")
        second = self.started()
        self.assertEqual(second.wait(10), 0)
        self.assertEqual(self.session.ornament_windows(), [ornament.window])
        # A desktop that never names one: the About window answers instead.
        wait_for(lambda: self.dialogs(ornament), 10, "the About window")
        self.assertFalse(os.path.exists(opened), "nothing was handed to xdg-open")


if __name__ == "__main__":
    unittest.main()
